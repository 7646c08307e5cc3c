// SPDX-License-Identifier: GPL-3.0-or-later
// One data row of a channel CSV file checked against what the radio can hold: the row's columns
// by name, and the checker that turns a row into the channel it puts on a given channel number,
// or into the reasons the row is refused.
#pragma once

#include "files/csv/csv_channels.h"
#include "files/csv/csv_columns.h"
#include "files/csv/csv_reader.h"
#include "files/csv/csv_values.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zt::csv {

using CsvRecord = csv::Record;

// One data row with the file's column order resolved.
// With `decimalComma` (a file separated by semicolons or tabs) the number columns may write
// their decimal point as a comma, as spreadsheets of many languages do ("29,600"): read as a point.
class RowView {
  public:
    RowView(const std::vector<int>& map, const CsvRecord& rec, bool decimalComma)
        : map_(map), rec_(rec), decimalComma_(decimalComma) {}
    bool has(Col c) const { return map_[c] >= 0; }
    std::string operator[](Col c) const {
        const int i = map_[c];
        if (i < 0 || i >= static_cast<int>(rec_.fields.size()))
            return {};
        std::string text(Blanks(rec_.fields[static_cast<std::size_t>(i)]));
        const bool number = c == cFrequency || c == cOffset || c == cRToneFreq || c == cCToneFreq ||
                            c == cTStep || c == cPower;
        if (decimalComma_ && number)
            std::replace(text.begin(), text.end(), ',', '.');
        return text;
    }

  private:
    const std::vector<int>& map_;
    const CsvRecord& rec_;
    bool decimalComma_;
};

// The channel editor's rule: the fixed band-plan groups 0..6 take no frequency unless frequencies
// are made editable.
bool BandPlanAllows(const DocumentCopy& d, int channelNo);

class RowChecker {
  public:
    RowChecker(const AppState& app, const DocumentCopy& d, CsvReplace replace)
        : app_(app), d_(d), replace_(replace) {}

    // Fills `taken` (true) or `reasons` (false) for the row put on channel `channelNo`; the
    // caller has chosen the channel.
    bool check(const RowView& row, int channelNo, CsvTakenRow& taken, std::vector<CsvIssue>& reasons);

  private:
    // `existing` is the channel in use (its frequencies may stay), `base` the record the row's
    // missing columns come from (null: a new channel's values).
    // `ownExport`: the row carries this program's "zt:" comment.
    void frequencies(const RowView& row, ChannelRecord& r, const ChannelRecord* existing,
                     const ChannelRecord* base, bool ownExport, std::vector<CsvIssue>& reasons,
                     std::vector<CsvIssue>& notes);
    void tones(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons);
    void comment(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons);
    void power(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons,
               std::vector<CsvIssue>& notes);

    const AppState& app_;
    const DocumentCopy& d_;
    CsvReplace replace_;
};

} // namespace zt::csv
