// SPDX-License-Identifier: GPL-3.0-or-later
// What the CSV import and export say to the user: the file's shape, where the rows go, what was
// taken and why a row or the file was refused, in the language's texts.
#include "files/csv/csv_channels.h"

#include "model/radio_rules.h"
#include "util/shown_text.h"

#include <algorithm>
#include <initializer_list>

namespace zt {

namespace {

// The language text `id` with "%1", "%2", ... replaced by `values` in turn.
std::string FilledText(const AppState& app, int id, std::initializer_list<std::string> values) {
    std::string text = app.LangText(id);
    if (text.empty())
        text = "#" + std::to_string(id);
    int n = 0;
    for (const std::string& value : values) {
        const std::string mark = "%" + std::to_string(++n);
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

} // namespace

std::string CsvPlacementReasonText(const AppState& app, const CsvPlacementAdvice& advice) {
    if (advice.reason == 0)
        return {};
    // Only the causes that applied, each with the channels or numbers it concerns.
    std::string causes;
    auto add = [&](const std::string& text) { causes += (causes.empty() ? "" : "; ") + text; };
    const CsvPlaceCauses& c = advice.causes;
    if (c.bandPlan.rows > 0)
        add(c.bandPlan.low == c.bandPlan.high
                ? FilledText(app, csvtext::CauseBandPlanOne, {std::to_string(c.bandPlan.low)})
                : FilledText(app, csvtext::CauseBandPlan,
                             {std::to_string(c.bandPlan.low), std::to_string(c.bandPlan.high),
                              std::to_string(c.bandPlan.rows)}));
    if (c.outside.rows > 0)
        add(FilledText(app, csvtext::CauseOutside,
                       {std::to_string(c.outside.rows), ShownText(c.outside.example)}));
    if (c.repeated.rows > 0)
        add(FilledText(app, csvtext::CauseRepeated, {std::to_string(c.repeated.rows)}));
    if (c.notNumber.rows > 0)
        add(FilledText(app, csvtext::CauseNotNumber, {std::to_string(c.notNumber.rows)}));
    return FilledText(app, advice.reason,
                      {std::to_string(advice.misplaced), std::to_string(advice.considered),
                       CsvChannelPlace(app, advice.options.firstChannel), causes});
}

std::string CsvShapeText(const AppState& app, const CsvFileShape& shape) {
    const int separator = shape.separator == ';'    ? csvtext::SeparatorSemicolon
                          : shape.separator == '\t' ? csvtext::SeparatorTab
                                                    : csvtext::SeparatorComma;
    std::string text =
        FilledText(app, csvtext::ShapeRead,
                   {FilledText(app, csvtext::EncodingUtf8 + std::clamp(shape.encoding, 0, 3), {}),
                    FilledText(app, separator, {})});
    if (shape.commentLines > 0)
        text += " " + FilledText(app, csvtext::CommentLinesSkipped, {std::to_string(shape.commentLines)});
    return text;
}

std::string CsvOutcomeText(const AppState& app, const CsvImportPlan& plan, bool applied) {
    const int imported = applied ? static_cast<int>(plan.taken.size()) : 0;
    std::string text =
        FilledText(app, csvtext::Outcome, {std::to_string(imported), std::to_string(plan.refusedCount)});
    // The first few refused rows; the preview (or the lines above, in a terminal) lists them all.
    constexpr std::size_t kFirst = 3;
    std::string first;
    for (std::size_t i = 0; i < plan.refused.size() && i < kFirst; ++i) {
        const CsvRefusedRow& r = plan.refused[i];
        std::string reasons;
        for (const CsvIssue& issue : r.reasons)
            reasons += (reasons.empty() ? "" : ", ") + CsvIssueText(app, issue);
        first +=
            (first.empty() ? "" : "; ") +
            FilledText(app, csvtext::OutcomeLine, {std::to_string(r.line), ShownText(r.location), reasons});
    }
    if (!first.empty())
        text += "; " + FilledText(app, csvtext::OutcomeFirstRefused, {}) + " " + first;
    if (plan.refusedCount > static_cast<int>(std::min(plan.refused.size(), kFirst)))
        text += "; ...";
    return text;
}

std::string CsvPlacementText(const AppState& app, const CsvImportOptions& options) {
    if (options.placement == CsvPlacement::FileNumbers)
        return FilledText(app, csvtext::PlaceByNumber, {});
    return FilledText(app, options.replaceInUse ? csvtext::PlaceInOrderReplace : csvtext::PlaceInOrderFree,
                      {CsvChannelPlace(app, options.firstChannel)});
}

std::string CsvNothingTakenText(const AppState& app, const DocumentCopy& d, std::string_view csv,
                                const CsvImportOptions& options) {
    // File order from the first channel with channels in use replaced places every row whose
    // content the radio takes: when even that takes none, no placement does.
    CsvImportOptions widest = options;
    widest.placement = CsvPlacement::FileOrder;
    widest.firstChannel = 1;
    widest.replaceInUse = true;
    if (PlanCsvImport(app, d, csv, widest).taken.empty())
        return FilledText(app, csvtext::NothingFileEmpty, {});
    if (options.placement == CsvPlacement::FileNumbers)
        return FilledText(app, csvtext::NothingByNumber, {});
    return FilledText(app, csvtext::NothingInOrder, {CsvChannelPlace(app, options.firstChannel)});
}

std::string CsvImportedText(const AppState& app, const CsvImportPlan& plan) {
    if (plan.taken.empty())
        return {};
    const auto [low, high] = std::minmax_element(
        plan.taken.begin(), plan.taken.end(),
        [](const CsvTakenRow& a, const CsvTakenRow& b) { return a.record.ChannelNo < b.record.ChannelNo; });
    if (plan.taken.size() == 1)
        return FilledText(app, csvtext::ImportedOne, {CsvChannelPlace(app, low->record.ChannelNo)});
    return FilledText(app, csvtext::ImportedMany,
                      {std::to_string(plan.taken.size()), CsvChannelPlace(app, low->record.ChannelNo),
                       CsvChannelPlace(app, high->record.ChannelNo)});
}

std::string CsvChannelPlace(const AppState& app, int channelNo) {
    if (channelNo < 1 || channelNo > kMaxChannels)
        return std::to_string(channelNo);
    const int g = (channelNo - 1) / 40;
    return app.LangText(33053) + " " + std::to_string(g) + " " + app.LangText(33054) + " " +
           std::to_string(channelNo - GroupBase(g));
}

std::string CsvIssueText(const AppState& app, const CsvIssue& issue) {
    std::string text = app.LangText(issue.textId);
    if (text.empty())
        text = "#" + std::to_string(issue.textId);
    if (!issue.detail.empty())
        text += " (" + ShownText(issue.detail) + ")";
    return text;
}

std::string CsvFileErrorText(const AppState& app, const CsvImportPlan& plan, const std::string& fileName) {
    std::string text = CsvIssueText(app, {plan.fileError, fileName});
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(plan.fileErrorLine));
    return text;
}

} // namespace zt
