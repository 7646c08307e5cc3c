// SPDX-License-Identifier: GPL-3.0-or-later
// The differences of a comparison as text: tab-separated lines (the command line's diff) and CSV.
#include "model/document_compare.h"

#include "model/field_words.h"
#include "util/csv_quote.h"
#include "util/shown_text.h"

#include <algorithm>
#include <string_view>

namespace zt {

namespace {

std::string Cell(std::string_view s) {
    std::string t = ShownLine(s);
    std::replace(t.begin(), t.end(), '\t', ' ');
    return t;
}

std::string FieldText(const AppState& app, const Difference& d) {
    switch (d.kind) {
    case DifferenceKind::OnlyInA:
        return ListLabel(app, 35004, "only in the first");
    case DifferenceKind::OnlyInB:
        return ListLabel(app, 35005, "only in the second");
    case DifferenceKind::Field:
        break;
    }
    return d.caption;
}

} // namespace

std::string DifferencesAsTabLines(const AppState& app, const std::vector<Difference>& diffs) {
    std::string out;
    for (const Difference& d : diffs) {
        out += Cell(SectionTitle(app, d.section)) + "\t" + Cell(DifferenceWhere(app, d)) + "\t" +
               Cell(FieldText(app, d)) + "\t" + Cell(d.a) + "\t" + Cell(d.b) + "\n";
    }
    return out;
}

std::string DifferencesAsCsv(const AppState& app, const std::vector<Difference>& diffs,
                             const std::string& nameA, const std::string& nameB) {
    std::string out =
        CsvQuoted(ListLabel(app, 35006, "Section")) + "," + CsvQuoted(ListLabel(app, 35007, "Where")) + "," +
        CsvQuoted(ListLabel(app, 35008, "Field")) + "," + CsvQuoted(nameA) + "," + CsvQuoted(nameB) + "\r\n";
    for (const Difference& d : diffs)
        out += CsvQuoted(SectionTitle(app, d.section)) + "," + CsvQuoted(DifferenceWhere(app, d)) + "," +
               CsvQuoted(FieldText(app, d)) + "," + CsvQuoted(d.a) + "," + CsvQuoted(d.b) + "\r\n";
    return out;
}

} // namespace zt
