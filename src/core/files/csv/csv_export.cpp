// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table written as CSV: one row a channel in use, in channel order, the radio's own
// fields in the Comment column so that the file imports back unchanged.
#include "files/csv/csv_channels.h"

#include "files/csv/csv_columns.h"
#include "files/csv/csv_values.h"

#include "codec/tone.h"
#include "model/channel_table.h"
#include "util/csv_quote.h"

#include <algorithm>
#include <span>

namespace zt {

using namespace csv;

namespace {

void WriteRow(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += CsvQuoted(fields[i]);
    }
    out += "\r\n";
}

std::vector<std::string> ExportRow(const ChannelRecord& r, long long rx) {
    std::vector<std::string> f(kColumnCount);
    f[cLocation] = std::to_string(r.ChannelNo);
    f[cFrequency] = MhzText(rx);
    // A receive-only channel says so in Duplex; its shift, kept for when transmission is allowed
    // again, goes into the comment (offsetdir).
    f[cDuplex] = r.TxInhibit != 0 ? "off" : r.TxOffsetDir == 1 ? "-" : r.TxOffsetDir == 2 ? "+" : "";
    f[cOffset] = MhzText(OffsetUnits(r));

    // Unused tone columns carry the customary defaults, which readers expect to be valid values.
    f[cRToneFreq] = "88.5";
    f[cCToneFreq] = "88.5";
    f[cDtcsCode] = "023";
    f[cRxDtcsCode] = "023";
    f[cCrossMode] = "Tone->Tone";
    const ToneParts tx = SplitTone(r.EncodeTone);
    const ToneParts rxTone = SplitTone(r.DecodeTone);
    const char txPol = tx.kind == ToneParts::Dcs && tx.inverted ? 'R' : 'N';
    const char rxPol = rxTone.kind == ToneParts::Dcs && rxTone.inverted ? 'R' : 'N';
    f[cDtcsPolarity] = std::string{txPol, rxPol};
    using K = ToneParts;
    if (tx.kind == K::None && rxTone.kind == K::None) {
        f[cTone] = "";
    } else if (tx.kind == K::Ctcss && rxTone.kind == K::None) {
        f[cTone] = "Tone";
        f[cRToneFreq] = CtcssText(tx.value);
    } else if (tx.kind == K::Ctcss && rxTone.kind == K::Ctcss && tx.value == rxTone.value) {
        f[cTone] = "TSQL";
        f[cRToneFreq] = f[cCToneFreq] = CtcssText(tx.value);
    } else if (tx.kind == K::Dcs && rxTone.kind == K::Dcs && tx.value == rxTone.value) {
        f[cTone] = "DTCS";
        f[cDtcsCode] = f[cRxDtcsCode] = DcsText(tx.value);
    } else {
        f[cTone] = "Cross";
        auto part = [](ToneParts::Kind k) { return k == K::Ctcss ? "Tone" : k == K::Dcs ? "DTCS" : ""; };
        f[cCrossMode] = std::string(part(tx.kind)) + "->" + part(rxTone.kind);
        if (tx.kind == K::Ctcss)
            f[cRToneFreq] = CtcssText(tx.value);
        if (tx.kind == K::Dcs)
            f[cDtcsCode] = DcsText(tx.value);
        if (rxTone.kind == K::Ctcss)
            f[cCToneFreq] = CtcssText(rxTone.value);
        if (rxTone.kind == K::Dcs)
            f[cRxDtcsCode] = DcsText(rxTone.value);
    }

    f[cMode] = r.Mode == 0 ? "AM" : "FM";
    static const char* const kSteps[] = {"5.00", "6.25", "8.33"};
    f[cTStep] = kSteps[std::clamp<int>(r.RxStepClass, 0, 2)];
    f[cSkip] = r.ScanSkip != 0 ? "S" : "";
    f[cPower] = LevelWatts(r.Mode == 0 ? r.AmPower : r.FmPower);

    std::string comment = kCommentMarker;
    const i16 ChannelRecord::*shownPower = r.Mode == 0 ? &ChannelRecord::AmPower : &ChannelRecord::FmPower;
    for (const CommentKey& k : kCommentKeys)
        if (k.field != shownPower && r.*(k.field) != 0)
            comment += std::string(" ") + k.name + "=" + std::to_string(r.*(k.field));
    if (r.TxInhibit != 0 && r.TxOffsetDir != 0)
        comment += std::string(" ") + kOffsetDirKey + "=" + std::to_string(r.TxOffsetDir);
    f[cComment] = comment;
    return f;
}

} // namespace

const std::vector<std::string>& CsvChannelColumns() {
    static const std::vector<std::string> names{
        "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
        "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
        "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
    return names;
}

std::string ExportChannelsCsv(const AppState& app, const DocumentCopy& d) {
    std::string out;
    WriteRow(out, CsvChannelColumns());
    std::vector<const ChannelRecord*> list;
    const int n = UsedSlots(d);
    for (int i = 0; i < n; ++i)
        list.push_back(&d.channels[static_cast<std::size_t>(i)]);
    std::stable_sort(list.begin(), list.end(), [](const ChannelRecord* a, const ChannelRecord* b) {
        return a->ChannelNo < b->ChannelNo;
    });
    for (const ChannelRecord* r : list)
        if (const auto rx = RxUnits(app, *r))
            WriteRow(out, ExportRow(*r, *rx));
    return out;
}

bool ExportChannelsCsvFile(const AppState& app, const DocumentCopy& d, const std::string& path,
                           FileError* error) {
    const std::string text = ExportChannelsCsv(app, d);
    return WriteFileReplacing(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

} // namespace zt
