// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/csv_quote.h"

namespace zt {

std::string CsvQuoted(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

} // namespace zt
