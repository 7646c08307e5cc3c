// SPDX-License-Identifier: GPL-3.0-or-later
// Planning a channel CSV import: the file read once, row by row, each data row placed on a channel
// and checked, the plan applied to the document only when the user takes it.
#include "files/csv/csv_channels.h"

#include "files/csv/csv_columns.h"
#include "files/csv/csv_reader.h"
#include "files/csv/csv_row_check.h"
#include "files/csv/csv_text.h"
#include "files/csv/csv_values.h"

#include "model/channel_table.h"
#include "model/radio_rules.h"

#include <algorithm>
#include <array>

namespace zt {

using namespace csv;

namespace {

// Reads a file's records one by one and plans each data row as it comes.
class Planner {
  public:
    Planner(const AppState& app, const DocumentCopy& d, const CsvImportOptions& options)
        : d_(d), options_(options), checker_(app, d, options.replace),
          next_(std::clamp(options.firstChannel, 1, kMaxChannels)) {}

    CsvImportPlan run(std::string_view bytes) {
        csv::Encoding encoding = csv::Encoding::Utf8;
        const std::optional<std::string> text = csv::DecodeText(bytes, encoding);
        CsvFileShape shape;
        shape.encoding = static_cast<int>(encoding);
        if (!text)
            return failed(csvtext::Utf16Cut, 0, shape);
        shape.separator = csv::DetectSeparator(*text);
        decimalComma_ = shape.separator != ',';
        const csv::ReadResult read =
            csv::ReadRecords(*text, shape.separator, [this](CsvRecord& rec) { onRecord(rec); });
        shape.commentLines = read.commentLines;
        if (read.quoteNotClosed)
            return failed(csvtext::QuoteNotClosed, read.quoteLine, shape);
        if (!headerSeen_)
            plan_.fileError = csvtext::FileUnreadable;
        if (plan_.fileError != 0)
            return failed(plan_.fileError, 0, shape);
        plan_.shape = shape;
        return std::move(plan_);
    }

  private:
    static CsvImportPlan failed(int error, int line, const CsvFileShape& shape) {
        CsvImportPlan plan;
        plan.fileError = error;
        plan.fileErrorLine = line;
        plan.shape = shape;
        return plan;
    }

    void onRecord(CsvRecord& rec) {
        if (plan_.fileError != 0)
            return;
        if (!headerSeen_) {
            header(rec);
            return;
        }
        const bool empty = std::all_of(rec.fields.begin(), rec.fields.end(),
                                       [](const std::string& f) { return Blanks(f).empty(); });
        if (empty)
            return;
        ++plan_.rowCount;
        const RowView row(map_, rec, decimalComma_);
        const std::string loc = row[cLocation];
        std::vector<CsvIssue> reasons;
        CsvTakenRow taken;
        taken.line = rec.line;
        taken.location = Detail(loc);
        if (options_.placement == CsvPlacement::FileOrder) {
            const int no = nextChannel();
            if (no == 0)
                reasons.push_back({csvtext::NoFreeChannel, {}});
            else if (checker_.check(row, no, taken, reasons)) {
                next_ = no + 1;
                plan_.taken.push_back(std::move(taken));
                return;
            }
        } else {
            int no = 0;
            switch (ChannelNumber(loc, no)) {
            case NumberParse::NotNumber:
                reasons.push_back({csvtext::LocationMissing, Detail(loc)});
                break;
            case NumberParse::OutOfRange:
                reasons.push_back({csvtext::LocationRange, Detail(loc)});
                break;
            case NumberParse::Ok:
                if (const int first = firstLine_[static_cast<std::size_t>(no)]; first != 0) {
                    reasons.push_back({csvtext::LocationRepeated, std::to_string(first)});
                    break;
                }
                firstLine_[static_cast<std::size_t>(no)] = rec.line;
                if (checker_.check(row, no, taken, reasons)) {
                    plan_.taken.push_back(std::move(taken));
                    return;
                }
                break;
            }
        }
        ++plan_.refusedCount;
        if (!reasons.empty() && options_.placement == CsvPlacement::FileNumbers)
            countPlaceCause(reasons.front().textId, loc);
        if (plan_.refused.size() < static_cast<std::size_t>(kCsvListedRefusals)) {
            for (CsvIssue& i : reasons)
                i.detail = Detail(i.detail);
            plan_.refused.push_back({rec.line, Detail(loc), std::move(reasons)});
        }
    }

    void countPlaceCause(int why, const std::string& loc) {
        CsvPlaceCauses& c = plan_.placeCauses;
        int no = 0;
        switch (why) {
        case csvtext::LocationMissing:
            c.notNumber.add(0);
            break;
        case csvtext::LocationRange:
            if (c.outside.rows == 0)
                c.outside.example = Detail(loc);
            c.outside.add(0);
            break;
        case csvtext::LocationRepeated:
            c.repeated.add(0);
            break;
        case csvtext::FrequencyFixed:
            ChannelNumber(loc, no);
            c.bandPlan.add(no);
            break;
        default:
            return;
        }
        ++plan_.refusedForPlace;
    }

    // Column order from the header row; names are compared without case and blanks.
    void header(const CsvRecord& rec) {
        headerSeen_ = true;
        const auto& names = CsvChannelColumns();
        for (std::size_t i = 0; i < rec.fields.size(); ++i)
            for (int c = 0; c < kColumnCount; ++c)
                if (map_[static_cast<std::size_t>(c)] < 0 &&
                    Lower(Blanks(rec.fields[i])) == Lower(names[static_cast<std::size_t>(c)]))
                    map_[static_cast<std::size_t>(c)] = static_cast<int>(i);
        // In file order the Location column is not needed.
        const bool needsLocation = options_.placement == CsvPlacement::FileNumbers;
        if ((needsLocation && map_[cLocation] < 0) || map_[cFrequency] < 0)
            plan_.fileError = csvtext::NoLocationOrFrequency;
    }

    // The next channel from next_ on that takes a frequency now and, unless channels in use are
    // replaced, is free; 0 when none is left.
    int nextChannel() {
        for (; next_ <= kMaxChannels; ++next_)
            if (CsvChannelTakesFrequency(d_, next_) &&
                (options_.replaceInUse || FindChannel(d_, next_) < 0) &&
                firstLine_[static_cast<std::size_t>(next_)] == 0)
                return next_;
        return 0;
    }

    const DocumentCopy& d_;
    CsvImportOptions options_;
    RowChecker checker_;
    CsvImportPlan plan_;
    bool headerSeen_ = false;
    bool decimalComma_ = false;
    std::vector<int> map_ = std::vector<int>(kColumnCount, -1);
    std::array<int, kMaxChannels + 1> firstLine_{}; // channel number -> line of the row put there
    int next_ = 1;
};

} // namespace

CsvImportPlan PlanCsvImport(const AppState& app, const DocumentCopy& d, std::string_view csv,
                            const CsvImportOptions& options) {
    return Planner(app, d, options).run(csv);
}

bool CsvChannelTakesFrequency(const DocumentCopy& d, int channelNo) {
    return channelNo >= 1 && channelNo < kVfoChannelNo && BandPlanAllows(d, channelNo);
}

int FirstFreeChannel(const DocumentCopy& d, int from) {
    for (int no = std::max(from, 1); no <= kMaxChannels; ++no)
        if (CsvChannelTakesFrequency(d, no) && FindChannel(d, no) < 0)
            return no;
    return 0;
}

CsvPlacementAdvice AdviseCsvPlacement(const AppState& app, const DocumentCopy& d, std::string_view csv) {
    CsvPlacementAdvice advice;
    const CsvImportPlan byNumber = PlanCsvImport(app, d, csv);
    if (byNumber.fileError != 0 || csv.find(kCommentMarker) != std::string_view::npos)
        return advice;
    // Rows whose own number does not fit: refused for their number (or for a band-plan channel),
    // or taken onto a band-plan channel that does not already hold their frequency; weighed
    // against the rows not refused for their content.
    advice.misplaced = byNumber.refusedForPlace;
    advice.causes = byNumber.placeCauses;
    advice.considered = byNumber.rowCount - (byNumber.refusedCount - byNumber.refusedForPlace);
    for (const CsvTakenRow& t : byNumber.taken) {
        const int no = t.record.ChannelNo;
        if (!GroupHasFixedFrequencies(GroupOfChannel(no)))
            continue;
        const int slot = FindChannel(d, no);
        if (slot < 0 || !(d.channels[static_cast<std::size_t>(slot)].RxFreq == t.record.RxFreq)) {
            ++advice.misplaced;
            advice.causes.bandPlan.add(no);
        }
    }
    const int first = FirstFreeChannel(d);
    if (advice.considered > 0 && advice.misplaced * 2 > advice.considered && first != 0) {
        advice.options.placement = CsvPlacement::FileOrder;
        advice.options.firstChannel = first;
        advice.reason = csvtext::AdviceFileOrder;
    }
    return advice;
}

bool ApplyCsvImport(const CsvImportPlan& plan, DocumentCopy& d) {
    bool changed = false;
    for (const CsvTakenRow& row : plan.taken) {
        const int slot = FindChannel(d, row.record.ChannelNo);
        if (slot >= 0) {
            ChannelRecord& r = d.channels[static_cast<std::size_t>(slot)];
            changed = changed || !(r == row.record);
            r = row.record;
            continue;
        }
        const int n = UsedSlots(d);
        if (n >= kMaxChannels)
            continue;
        d.channels[static_cast<std::size_t>(n)] = row.record;
        d.settings.ChannelCount = static_cast<i16>(n + 1);
        changed = true;
    }
    return changed;
}

std::optional<std::string> ReadCsvFile(const std::string& path, FileError* error) {
    const auto bytes = ReadFileBytes(path, kCsvFileLimit + 1, error);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() > kCsvFileLimit) {
        if (error)
            *error = {path, "larger than " + std::to_string(kCsvFileLimit / (1024 * 1024)) + " MB"};
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

CsvImportPlan PlanCsvImportFile(const AppState& app, const DocumentCopy& d, const std::string& path,
                                const CsvImportOptions& options) {
    const auto text = ReadCsvFile(path);
    if (!text) {
        CsvImportPlan plan;
        plan.fileError = csvtext::FileUnreadable;
        return plan;
    }
    return PlanCsvImport(app, d, *text, options);
}

} // namespace zt
