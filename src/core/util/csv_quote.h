// SPDX-License-Identifier: GPL-3.0-or-later
// A field of a comma-separated file as written: in double quotes (a quote doubled) when it holds a
// comma, a quote or a line break, as it stands otherwise.
#pragma once

#include <string>
#include <string_view>

namespace zt {

std::string CsvQuoted(std::string_view field);

} // namespace zt
