// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csv/csv_row_check.h"

#include "files/csv/csv_values.h"

#include "codec/freq.h"
#include "codec/numbers.h"
#include "model/channel_editor.h"
#include "model/channel_table.h"
#include "model/radio_rules.h"
#include "util/trim.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace zt::csv {

namespace {

// A column that holds one of a few words (compared without case): the word's value goes into
// `field`, with a note when the word is only close to what this radio has; another word is refused.
struct Keyword {
    const char* word;
    i16 value;
    int note; // text id, 0 for none
};

void keyword(const RowView& row, Col c, std::initializer_list<Keyword> words, i16& field, int refusal,
             std::vector<CsvIssue>& reasons, std::vector<CsvIssue>& notes) {
    const std::string text = row[c];
    const std::string t = Lower(text);
    for (const Keyword& k : words)
        if (t == k.word) {
            field = k.value;
            if (k.note != 0)
                notes.push_back({k.note, text});
            return;
        }
    reasons.push_back({refusal, text});
}

// A new channel as the channel grid adds one: every field 0, the offset seven NULs.
ChannelRecord NewChannel(int channelNo) {
    ChannelRecord r;
    r.ChannelNo = static_cast<i16>(channelNo);
    r.TxOffset = std::string(7, '\0');
    return r;
}

} // namespace

bool BandPlanAllows(const DocumentCopy& d, int channelNo) {
    return FrequencyEditable(GroupOfChannel(channelNo), d.settings.Options.Features);
}

void RowChecker::frequencies(const RowView& row, ChannelRecord& r, const ChannelRecord* existing,
                             const ChannelRecord* base, bool ownExport, std::vector<CsvIssue>& reasons,
                             std::vector<CsvIssue>& notes) {
    const std::string freqText = row[cFrequency];
    long long rx = 0;
    switch (ParseMhz(freqText, rx)) {
    case MhzParse::NotNumber:
        reasons.push_back({csvtext::FrequencyMissing, freqText});
        return;
    case MhzParse::TooFine:
        reasons.push_back({csvtext::FrequencyTooFine, freqText});
        return;
    case MhzParse::TooLarge:
        reasons.push_back({csvtext::FrequencyOutOfBand, freqText});
        return;
    case MhzParse::Ok:
        break;
    }
    if (!InBand(app_, rx)) {
        reasons.push_back({csvtext::FrequencyOutOfBand, freqText});
        return;
    }

    // TX: direction and offset magnitude.
    const std::string duplex = Lower(row[cDuplex]);
    const std::string offsetText = row[cOffset];
    long long magnitude = base ? OffsetUnits(*base) : 0;
    std::uint8_t dir = 0;
    long long given = 0;
    const bool hasOffset = !offsetText.empty();
    if (hasOffset) {
        switch (ParseMhz(offsetText, given)) {
        case MhzParse::Ok:
            break;
        case MhzParse::TooLarge:
            // Far beyond any band whichever way it goes (shown as typed).
            if (duplex == "+" || duplex == "-" || duplex == "split") {
                reasons.push_back({csvtext::TxOutOfBand, offsetText});
                return;
            }
            [[fallthrough]];
        default:
            reasons.push_back({csvtext::OffsetInvalid, offsetText});
            return;
        }
    }
    if (!row.has(cDuplex)) {
        // Without the column the channel keeps its TX side.
        dir = base ? base->TxOffsetDir : 0;
    } else if (duplex == "+" || duplex == "-") {
        if (!hasOffset) {
            reasons.push_back({csvtext::OffsetInvalid, offsetText});
            return;
        }
        dir = duplex == "+" ? 2 : 1;
        magnitude = given;
        if (magnitude == 0)
            dir = 0;
    } else if (duplex == "split") {
        if (!hasOffset) {
            reasons.push_back({csvtext::OffsetInvalid, offsetText});
            return;
        }
        const long long d = given - rx;
        dir = d > 0 ? 2 : d < 0 ? 1 : 0;
        if (d != 0)
            magnitude = std::llabs(d);
    } else if (duplex.empty() || duplex == "off") {
        if (hasOffset)
            magnitude = given;
        // A receive-only channel of this program's export keeps its shift.
        if (duplex == "off")
            if (const auto d = CommentNumber(row[cComment], kOffsetDirKey); d && (*d == 1 || *d == 2))
                dir = static_cast<std::uint8_t>(*d);
    } else {
        reasons.push_back({csvtext::DuplexUnknown, row[cDuplex]});
        return;
    }
    if (dir != 0) {
        const long long tx = dir == 2 ? rx + magnitude : rx - magnitude;
        if (!InBand(app_, tx)) {
            reasons.push_back({csvtext::TxOutOfBand, MhzText(std::max(0LL, tx))});
            return;
        }
    }

    // A channel keeps its frequencies when they read the same. Groups 0..6 (unless frequencies
    // are editable) keep the band plan: a row with the RX frequency the channel holds is taken,
    // and so is a row of this program's export, which carries the band plan of the radio it was
    // read from; another frequency there is refused. A value on the step grids takes its grid's
    // step classes; one off them is stored as it is (the radio holds it), with a note.
    const bool same = existing && RxUnits(app_, *existing) == rx && existing->TxOffsetDir == dir &&
                      OffsetUnits(*existing) == magnitude;
    if (same) {
        r.RxFreq = existing->RxFreq;
        r.TxOffset = existing->TxOffset;
        r.TxOffsetDir = existing->TxOffsetDir;
        r.RxStepClass = existing->RxStepClass;
        r.TxStepClass = existing->TxStepClass;
        return;
    }
    if (!BandPlanAllows(d_, r.ChannelNo)) {
        const bool holds = existing && RxUnits(app_, *existing) == rx;
        if (!holds && !ownExport) {
            reasons.push_back({csvtext::FrequencyFixed, freqText});
            return;
        }
    }
    r.RxFreq = StorageForm(app_, FormatFixed5(static_cast<double>(rx) / 100000.0));
    // The stored offset keeps its bytes while its value reads the same (seven NULs stay NULs).
    if (OffsetUnits(r) != magnitude) {
        char buf[32];
        const long long m = std::min(magnitude, 9999999LL);
        std::snprintf(buf, sizeof buf, "%02lld%05lld", m / 100000, m % 100000);
        r.TxOffset = std::string(buf);
    }
    r.TxOffsetDir = dir;
    ChannelRecord snapped = r;
    SnapChannel(app_, snapped);
    const int group = GroupOfChannel(r.ChannelNo);
    const bool rxOnGrid = Units(SnapFrequency(app_, static_cast<double>(rx) / 100000.0, group)) == rx;
    const bool snapKeepsRx = snapped.RxFreq == r.RxFreq;
    const bool txOnGrid =
        dir == 0 || (snapped.TxOffsetDir == r.TxOffsetDir && OffsetUnits(snapped) == OffsetUnits(r));
    if (!rxOnGrid || (dir != 0 && !snapKeepsRx))
        notes.push_back({csvtext::NoteOffGrid, freqText});
    else if (!txOnGrid)
        notes.push_back({csvtext::NoteOffGrid, MhzText(dir == 2 ? rx + magnitude : rx - magnitude)});
    // A simplex channel is not snapped by the editor: an RX point that only group 6 allows
    // (x.xx125) stays where it is; every other one is on a grid and takes its step classes.
    if (snapKeepsRx && txOnGrid)
        r = snapped;
}

void RowChecker::tones(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons) {
    if (!row.has(cTone))
        return;
    const std::string mode = Lower(row[cTone]);
    std::string polarity = row[cDtcsPolarity];
    if (polarity.empty())
        polarity = "NN";
    const std::string pol = Lower(polarity);
    if (pol.size() != 2 || (pol[0] != 'n' && pol[0] != 'r') || (pol[1] != 'n' && pol[1] != 'r')) {
        if (mode == "dtcs" || mode == "cross") {
            reasons.push_back({csvtext::DcsUnknown, polarity});
            return;
        }
    }
    const bool txInv = pol.size() == 2 && pol[0] == 'r';
    const bool rxInv = pol.size() == 2 && pol[1] == 'r';

    auto ctcss = [&](Col c, int& index) {
        index = CtcssIndex(row[c]);
        if (index == 0)
            reasons.push_back({csvtext::CtcssUnknown, row[c]});
        return index != 0;
    };
    auto dcs = [&](Col c, bool inverted, int& index) {
        index = DcsIndex(row[c], inverted);
        if (index == 0)
            reasons.push_back({csvtext::DcsUnknown, row[c]});
        return index != 0;
    };
    int enc = 0;
    int dec = 0;
    if (mode.empty()) {
    } else if (mode == "tone") {
        ctcss(cRToneFreq, enc);
    } else if (mode == "tsql") {
        if (ctcss(cCToneFreq, enc))
            dec = enc;
    } else if (mode == "dtcs") {
        if (dcs(cDtcsCode, txInv, enc))
            dcs(cDtcsCode, rxInv, dec);
    } else if (mode == "cross") {
        const std::string cross = Lower(row[cCrossMode]);
        const auto arrow = cross.find("->");
        const std::string txPart = arrow == std::string::npos ? "?" : cross.substr(0, arrow);
        const std::string rxPart = arrow == std::string::npos ? "?" : cross.substr(arrow + 2);
        auto known = [](const std::string& s) { return s.empty() || s == "tone" || s == "dtcs"; };
        if (!known(txPart) || !known(rxPart) || (txPart.empty() && rxPart.empty())) {
            reasons.push_back({csvtext::ToneModeUnknown, row[cCrossMode]});
            return;
        }
        if (txPart == "tone")
            ctcss(cRToneFreq, enc);
        else if (txPart == "dtcs")
            dcs(cDtcsCode, txInv, enc);
        if (rxPart == "tone")
            ctcss(cCToneFreq, dec);
        else if (rxPart == "dtcs")
            dcs(cRxDtcsCode, rxInv, dec);
    } else {
        reasons.push_back({csvtext::ToneModeUnknown, row[cTone]});
        return;
    }
    r.EncodeTone = static_cast<i16>(enc);
    r.DecodeTone = static_cast<i16>(dec);
}

void RowChecker::comment(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons) {
    const std::string text = row[cComment];
    const auto at = text.find(kCommentMarker);
    if (at == std::string::npos)
        return;
    for (const CommentKey& k : kCommentKeys)
        r.*(k.field) = 0;
    std::string_view rest =
        std::string_view(text).substr(at + std::char_traits<char>::length(kCommentMarker));
    while (true) {
        rest = TrimAny(rest, " \t\r\n");
        if (rest.empty())
            break;
        const auto end = rest.find_first_of(" \t\r\n");
        const std::string_view token = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        const auto eq = token.find('=');
        const CommentKey* key = nullptr;
        if (eq != std::string_view::npos)
            for (const CommentKey& k : kCommentKeys)
                if (Lower(token.substr(0, eq)) == k.name)
                    key = &k;
        const std::string valueText = eq == std::string_view::npos ? "" : std::string(token.substr(eq + 1));
        const auto v = AllDigits(valueText) && valueText.size() <= 5
                           ? std::optional<int>(std::stoi(valueText))
                           : std::nullopt;
        // The shift of a receive-only channel is read with the frequencies.
        const int value = v.value_or(-1);
        if (!key && eq != std::string_view::npos && Lower(token.substr(0, eq)) == kOffsetDirKey &&
            value >= 0 && value <= 2)
            continue;
        if (!key || !v || *v > key->max) {
            reasons.push_back({csvtext::CommentInvalid, std::string(token)});
            continue;
        }
        r.*(key->field) = static_cast<i16>(*v);
    }
}

void RowChecker::power(const RowView& row, ChannelRecord& r, std::vector<CsvIssue>& reasons,
                       std::vector<CsvIssue>& notes) {
    const std::string text = row[cPower];
    if (text.empty())
        return;
    const std::string t = Lower(text);
    int level = -1;
    if (t == "low" || t == "lo" || t == "l")
        level = 0;
    else if (t == "high" || t == "hi" || t == "h")
        level = 1;
    else if (const auto w = Watts(t)) {
        level = WattsLevel(*w);
        // The export's own figures need no note.
        if (t != Lower(LevelWatts(level)))
            notes.push_back({csvtext::NotePowerWatts, text + " -> " + LevelText(level)});
    }
    if (level < 0) {
        reasons.push_back({csvtext::PowerUnknown, text});
        return;
    }
    (r.Mode == 0 ? r.AmPower : r.FmPower) = static_cast<i16>(level);
}

bool RowChecker::check(const RowView& row, int channelNo, CsvTakenRow& taken,
                       std::vector<CsvIssue>& reasons) {
    const int slot = FindChannel(d_, channelNo);
    const ChannelRecord* existing = slot >= 0 ? &d_.channels[static_cast<std::size_t>(slot)] : nullptr;
    // A channel in use that is replaced starts from a new channel's values, unless the row comes
    // from this program's export (its comment then sets every hidden field) or the user chose to
    // update only the file's columns.
    const bool ownComment = row[cComment].find(kCommentMarker) != std::string::npos;
    const bool reset = existing && replace_ == CsvReplace::Reset && !ownComment;
    const ChannelRecord* base = reset ? nullptr : existing;
    ChannelRecord r = base ? *base : NewChannel(channelNo);
    r.IsBlank = 0;
    std::vector<CsvIssue> notes;

    frequencies(row, r, existing, base, ownComment, reasons, notes);
    tones(row, r, reasons);
    comment(row, r, reasons);

    // An empty Mode keeps the channel's mode; an empty Skip means scanned.
    if (row.has(cMode) && !row[cMode].empty())
        keyword(row, cMode, {{"am", 0, 0}, {"fm", 1, 0}, {"nfm", 1, csvtext::NoteNarrowFm}}, r.Mode,
                csvtext::ModeUnsupported, reasons, notes);
    if (row.has(cSkip))
        keyword(row, cSkip, {{"", 0, 0}, {"s", 1, 0}, {"p", 0, csvtext::NotePriorityScan}}, r.ScanSkip,
                csvtext::SkipUnknown, reasons, notes);
    power(row, r, reasons, notes);
    if (Lower(row[cDuplex]) == "off") {
        r.TxInhibit = 1;
        notes.push_back({csvtext::NoteTxInhibit, row[cDuplex]});
    }
    if (!reasons.empty())
        return false;
    if (existing)
        notes.insert(notes.begin(), {reset ? csvtext::NoteReset : csvtext::NoteUpdated, {}});
    taken.record = r;
    taken.replaces = existing != nullptr;
    taken.reset = reset;
    taken.notes = std::move(notes);
    return true;
}

} // namespace zt::csv
