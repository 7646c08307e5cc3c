// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document_compare.h"

#include "codec/freq.h"
#include "codec/tone.h"
#include "lang/code_page.h"
#include "model/channel_table.h"
#include "model/field_words.h"
#include "model/tone_tips.h"
#include "util/shown_text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

namespace zt {

namespace {

using CR = ChannelRecord;
using FB = FeatureBlock;

// How a stored number is shown in its window.
enum class Show {
    Number,     // the number itself
    OnOff,      // a check box: ON when 1, OFF otherwise
    Words,      // the entry at the value's position, from `words`
    WordsFrom1, // the entry at the value - 1
    Tone,       // a CTCSS/DCS tone ("OFF", "67.0", "D023N")
    OffNumber,  // "OFF" for 0, else the number
    Scaled,     // value x `scale`, or `base` + value x `scale`
};

constexpr int kOff = 16040;
constexpr int kOn = 16041;
constexpr int kChannelOff = 15030;

// A list entry is a text id, or (below 0) one of these literal entries: the repeater offsets, then
// the DTMF group codes.
const char* const kLiterals[] = {"+100K", "-100K", "A", "B", "C", "D", "*", "#"};

struct ShowRule {
    Show show = Show::Number;
    std::array<int, 8> words{};
    int wordCount = 0;
    int scale = 1;
    int base = 0;
    int offText = kOff;
};

constexpr ShowRule Num() {
    return {};
}
constexpr ShowRule Check(int offText = kOff) {
    ShowRule r;
    r.show = Show::OnOff;
    r.offText = offText;
    return r;
}
constexpr ShowRule Words(std::initializer_list<int> ids) {
    ShowRule r;
    r.show = Show::Words;
    for (int id : ids)
        r.words[static_cast<std::size_t>(r.wordCount++)] = id;
    return r;
}
constexpr ShowRule Words1(std::initializer_list<int> ids) {
    ShowRule r = Words(ids);
    r.show = Show::WordsFrom1;
    return r;
}
constexpr ShowRule ToneRule() {
    ShowRule r;
    r.show = Show::Tone;
    return r;
}
constexpr ShowRule OffNum(int offText = kOff, int scale = 1) {
    ShowRule r;
    r.show = Show::OffNumber;
    r.offText = offText;
    r.scale = scale;
    return r;
}
constexpr ShowRule Scaled(int scale, int base = 0) {
    ShowRule r;
    r.show = Show::Scaled;
    r.scale = scale;
    r.base = base;
    return r;
}

std::string ShowValue(const AppState& app, const ShowRule& rule, int v) {
    const auto text = [&](int id) {
        if (id < 0)
            return std::string(kLiterals[-id - 1]);
        return ListLabel(app, id, std::to_string(v));
    };
    switch (rule.show) {
    case Show::Number:
        return std::to_string(v);
    case Show::OnOff:
        return v == 1 ? text(rule.offText == kOff ? kOn : 15053) : text(rule.offText);
    case Show::Words:
    case Show::WordsFrom1: {
        const int at = rule.show == Show::Words ? v : v - 1;
        return at >= 0 && at < rule.wordCount ? text(rule.words[static_cast<std::size_t>(at)])
                                              : std::to_string(v);
    }
    case Show::Tone:
        return ToneText(v);
    case Show::OffNumber:
        return v == 0 ? text(rule.offText) : std::to_string(v * rule.scale);
    case Show::Scaled:
        return std::to_string(rule.base + v * rule.scale);
    }
    return std::to_string(v);
}

// A channel's fields as the channel windows show them, in the order of the channel edit window.
struct ChannelFieldRule {
    const char* field;
    i16 CR::*member;
    ShowRule rule;
};
const ChannelFieldRule kChannelFields[] = {
    {"DecodeTone", &CR::DecodeTone, ToneRule()},
    {"EncodeTone", &CR::EncodeTone, ToneRule()},
    {"Mode", &CR::Mode, Words({15500, 15501})},
    {"AmPower", &CR::AmPower, Words({15502, 15503})},
    {"FmPower", &CR::FmPower, Words({15504, 15505})},
    {"ScanSkip", &CR::ScanSkip, Words({14017, 14018})},
    {"OptSignal", &CR::OptSignal, Words({14013, 14019})},
    {"PttIdMode", &CR::PttIdMode, Words({kChannelOff, 15037, 15038, 15039})},
    {"Spacing", &CR::Spacing, Words({14020, 14021, 14022})},
    {"BusyLock", &CR::BusyLock, Words({kChannelOff, 15031, 15032})},
    {"ScrambleTalkaround", &CR::ScrambleTalkaround, Words({15034, 15035})},
    {"PttIdBot", &CR::PttIdBot, OffNum(kChannelOff)},
    {"PttIdEot", &CR::PttIdEot, OffNum(kChannelOff)},
    {"CallCode", &CR::CallCode, OffNum(kChannelOff)},
    {"SignalRelation", &CR::SignalRelation, Words({15050, 15051})},
    {"RogerBeep", &CR::RogerBeep, OffNum(kChannelOff)},
    {"SquelchMode", &CR::SquelchMode, Words({15031, 15032})},
    {"Rep", &CR::Rep, Words({kChannelOff, -1, -2})},
    {"Tsq", &CR::Tsq, Words({15052, 15053})},
    {"VoiceEncrypt", &CR::VoiceEncrypt, Check(15052)},
    {"TxInhibit", &CR::TxInhibit, Check(15052)},
    {"Talkaround", &CR::Talkaround, Check(15052)},
    {"Scrambler", &CR::Scrambler, Check(15052)},
    {"Whisper", &CR::Whisper, Check(15052)},
    {"Compander", &CR::Compander, Check(15052)},
    {"RxExpander", &CR::RxExpander, Check(15052)},
    {"TxCompressor", &CR::TxCompressor, Check(15052)},
    {"NbAnl", &CR::NbAnl, Check(15052)},
    {"Att", &CR::Att, Check(15052)},
    {"HiCut", &CR::HiCut, Check(15052)},
    {"ModeLock", &CR::ModeLock, Check(15052)},
    {"AmPowerLock", &CR::AmPowerLock, Check(15052)},
    {"FmPowerLock", &CR::FmPowerLock, Check(15052)},
    {"RepLock", &CR::RepLock, Check(15052)},
};

// The optional features window's fields (the VFO's come from the channel fields).
struct FeatureFieldRule {
    const char* field;
    i16 FB::*member;
    ShowRule rule;
};
const FeatureFieldRule kFeatureFields[] = {
    {"PublicData", &FB::PublicData, Check()},
    {"TotTime", &FB::TotTime, OffNum()},
    {"DisplayMode", &FB::DisplayMode, Words({kOff, kOn, 16049})},
    {"BacklightColor", &FB::BacklightColor, Words({16050, 16051, 16052, 16053, 16054, 16055, 16056, 16057})},
    {"ScanMode", &FB::ScanMode, Words({16058, 16059})},
    {"ScanResumeTime", &FB::ScanResumeTime, Scaled(5, 5)},
    {"Beep", &FB::Beep, Words({kOff, kOn})},
    {"FreqEditable", &FB::FreqEditable, Words({kOff, kOn})},
    {"SquelchLevel", &FB::SquelchLevel, Num()},
    {"VoicePrompt", &FB::VoicePrompt, Words1({16042, 16043})},
    {"VoiceVolume", &FB::VoiceVolume, Num()},
    {"TailElimMode", &FB::TailElimMode, Words({16300, 16301, 16044, 16045})},
    {"BatterySave", &FB::BatterySave, Words({kOff, 16046, 16047, 16048})},
    {"TotPreAlert", &FB::TotPreAlert, OffNum()},
    {"TotRekeyTime", &FB::TotRekeyTime, Num()},
    {"TotResetTime", &FB::TotResetTime, Num()},
    {"VoxLevel", &FB::VoxLevel, OffNum()},
    {"Vox", &FB::Vox, Check()},
    {"VoxTone", &FB::VoxTone, Check()},
    {"ChannelLock", &FB::ChannelLock, Check()},
    {"GroupSelect", &FB::GroupSelect, Check()},
    {"WiredClone", &FB::WiredClone, Check()},
    {"TailElimNoSig", &FB::TailElimNoSig, Check()},
    {"ChannelGroup", &FB::ChannelGroup, Num()},
};

class Collector {
  public:
    Collector(const AppState& app, std::vector<Difference>& out) : app_(app), out_(out) {}

    // A field: both values as shown; a difference when they differ.
    void field(CompareSection section, int channel, std::string field, int index, std::string caption,
               std::string a, std::string b, bool legacy = false) {
        if (a == b)
            return;
        Difference d;
        d.section = section;
        d.channel = channel;
        d.field = std::move(field);
        d.index = index;
        d.caption = std::move(caption);
        d.a = std::move(a);
        d.b = std::move(b);
        d.legacyText = legacy;
        out_.push_back(std::move(d));
    }
    // A stored number shown by `rule`: compared as stored, so two values one entry shows alike
    // still count.
    void number(CompareSection section, int channel, const std::string& name, int index,
                const std::string& caption, const ShowRule& rule, int a, int b) {
        if (a == b)
            return;
        std::string sa = ShowValue(app_, rule, a);
        std::string sb = ShowValue(app_, rule, b);
        if (sa == sb) {
            sa += " (" + std::to_string(a) + ")";
            sb += " (" + std::to_string(b) + ")";
        }
        field(section, channel, name, index, caption, std::move(sa), std::move(sb));
    }
    void push(Difference d) { out_.push_back(std::move(d)); }
    const AppState& app() const { return app_; }

  private:
    const AppState& app_;
    std::vector<Difference>& out_;
};

std::string Legacy(const AppState& app, const std::string& bytes) {
    return DecodeLegacy(bytes, LegacyCodePage(app.LanguageCode));
}

std::string Numbered(const std::string& caption, int n) {
    return caption + " " + std::to_string(n);
}

// The fields of one channel record (a memory channel, or the VFO with `prefix` "Vfo.").
void CompareChannelRecords(Collector& c, CompareSection section, int channel, const std::string& prefix,
                           const std::string& captionPrefix, const ChannelRecord& a, const ChannelRecord& b) {
    // Equal records differ in nothing: most channels of two versions of one document.
    if (a == b)
        return;
    const AppState& app = c.app();
    c.field(section, channel, prefix + "RxFreq", -1, captionPrefix + FieldCaption(app, "RxFreq"),
            RxText(app, a.RxFreq.raw()), RxText(app, b.RxFreq.raw()));
    c.field(section, channel, prefix + "TxFreq", -1, captionPrefix + FieldCaption(app, "TxFreq"),
            TxText(app, a.RxFreq.raw(), a.TxOffset.raw(), a.TxOffsetDir, false),
            TxText(app, b.RxFreq.raw(), b.TxOffset.raw(), b.TxOffsetDir, false));
    for (const ChannelFieldRule& f : kChannelFields)
        if (a.*f.member != b.*f.member)
            c.number(section, channel, prefix + f.field, -1, captionPrefix + FieldCaption(app, f.field),
                     f.rule, a.*f.member, b.*f.member);
}

void CompareChannels(Collector& c, const DocumentCopy& a, const DocumentCopy& b) {
    const AppState& app = c.app();
    std::array<const ChannelRecord*, kMaxChannels + 1> inA{};
    std::array<const ChannelRecord*, kMaxChannels + 1> inB{};
    const auto index = [](const DocumentCopy& d, auto& slots) {
        for (int i = 0; i < UsedSlots(d); ++i) {
            const ChannelRecord& r = d.channels[static_cast<std::size_t>(i)];
            if (r.ChannelNo >= 1 && r.ChannelNo <= kMaxChannels &&
                slots[static_cast<std::size_t>(r.ChannelNo)] == nullptr)
                slots[static_cast<std::size_t>(r.ChannelNo)] = &r;
        }
    };
    index(a, inA);
    index(b, inB);
    std::vector<Difference> only;
    for (int n = 1; n <= kMaxChannels; ++n) {
        const ChannelRecord* ra = inA[static_cast<std::size_t>(n)];
        const ChannelRecord* rb = inB[static_cast<std::size_t>(n)];
        if (ra == nullptr && rb == nullptr)
            continue;
        if (ra != nullptr && rb != nullptr) {
            CompareChannelRecords(c, CompareSection::Channels, n, "", "", *ra, *rb);
            continue;
        }
        // A channel one document lacks: shown by its RX frequency on the side that has it.
        Difference d;
        d.channel = n;
        d.kind = ra != nullptr ? DifferenceKind::OnlyInA : DifferenceKind::OnlyInB;
        d.caption = FieldCaption(app, "RxFreq");
        (ra != nullptr ? d.a : d.b) = RxText(app, (ra != nullptr ? ra : rb)->RxFreq.raw());
        c.push(std::move(d));
    }
}

std::string UsedIdCode(const DtmfBlock& d) {
    const auto n = static_cast<std::size_t>(std::clamp<int>(d.IdCodeLen, 0, 10));
    return TrimFixed(std::string(d.IdCode.bytes.data(), n));
}

void CompareFeatures(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    constexpr auto S = CompareSection::OptionalFeatures;
    const FB& fa = a.Options.Features;
    const FB& fb = b.Options.Features;
    for (const FeatureFieldRule& f : kFeatureFields)
        c.number(S, 0, f.field, -1, FieldCaption(app, f.field), f.rule, fa.*f.member, fb.*f.member);
    {
        // VOX delay: 0.5 s steps from 0.5 s.
        const auto half = [](int v) {
            const int tenths = (v + 1) * 5;
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        };
        if (fa.VoxDelay != fb.VoxDelay)
            c.field(S, 0, "VoxDelay", -1, FieldCaption(app, "VoxDelay"), half(fa.VoxDelay),
                    half(fb.VoxDelay));
    }
    c.field(S, 0, "PowerOnText", -1, FieldCaption(app, "PowerOnText"), Legacy(app, fa.PowerOnText.trimmed()),
            Legacy(app, fb.PowerOnText.trimmed()), true);
    CompareChannelRecords(c, S, 0, "Vfo.", ListLabel(app, 34658, "VFO") + ": ", fa.VfoChannel, fb.VfoChannel);
}

void CompareDtmf(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    constexpr auto S = CompareSection::Dtmf;
    const DtmfBlock& da = a.Options.Dtmf;
    const DtmfBlock& db = b.Options.Dtmf;
    // The timing lists show milliseconds: the rate is stored in tens, the others in fifties.
    const struct {
        const char* field;
        i16 DtmfBlock::*member;
        ShowRule rule;
    } timing[] = {
        {"DtmfRate", &DtmfBlock::DtmfRate, Scaled(10)},
        {"FirstDigitTime", &DtmfBlock::FirstDigitTime, Scaled(50)},
        {"FirstDigitDelay", &DtmfBlock::FirstDigitDelay, Scaled(50)},
        {"StarHashTime", &DtmfBlock::StarHashTime, Scaled(50)},
        {"DKeySetting", &DtmfBlock::DKeySetting, OffNum(18040)},
        {"SideTone", &DtmfBlock::SideTone, Check()},
    };
    for (const auto& f : timing)
        c.number(S, 0, f.field, -1, FieldCaption(app, f.field), f.rule, da.*f.member, db.*f.member);
    c.number(S, 0, "PttIdPauseTime", -1, FieldCaption(app, "PttIdPauseTime"), OffNum(kOff, 5),
             a.Options.Features.PttIdPauseTime, b.Options.Features.PttIdPauseTime);
    const std::array<std::pair<int, ShowRule>, 3> options = {{
        {18011, Words({18043, 18044, 18045})},
        {18014, Words({18043, -3, -4, -5, -6, -7, -8})},
        {18015, OffNum(18043)},
    }};
    for (std::size_t i = 0; i < options.size(); ++i)
        c.number(S, 0, "DtmfOpt", static_cast<int>(i), ListLabel(app, options[i].first, "DTMF"),
                 options[i].second, da.DtmfOpt[i], db.DtmfOpt[i]);
    c.field(S, 0, "IdCode", -1, FieldCaption(app, "IdCode"), UsedIdCode(da), UsedIdCode(db));
    const std::array<std::pair<const char*, DtmfCodeEntry DtmfBlock::*>, 4> fixed = {{
        {"BotCode", &DtmfBlock::BotCode},
        {"EotCode", &DtmfBlock::EotCode},
        {"StunCode", &DtmfBlock::StunCode},
        {"KillCode", &DtmfBlock::KillCode},
    }};
    for (const auto& [field, member] : fixed)
        c.field(S, 0, field, -1, FieldCaption(app, field), UsedCode(da.*member), UsedCode(db.*member));
    for (std::size_t i = 0; i < da.CodeList.size(); ++i)
        c.field(S, 0, "CodeList", static_cast<int>(i),
                FieldCaption(app, "CodeList") + " M" + std::to_string(i + 1), UsedCode(da.CodeList[i]),
                UsedCode(db.CodeList[i]));
}

void CompareToneTips(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    constexpr auto S = CompareSection::ToneTips;
    for (std::size_t n = 0; n < a.ToneTips.size(); ++n) {
        const ToneTipEntry& ta = a.ToneTips[n];
        const ToneTipEntry& tb = b.ToneTips[n];
        const std::string tip = Numbered(ListLabel(app, 29001, "Tone"), static_cast<int>(n + 1)) + ": ";
        const int element = static_cast<int>(n);
        c.number(S, 0, "Repeat", element, tip + FieldCaption(app, "Repeat"), OffNum(29200), ta.Repeat,
                 tb.Repeat);
        c.number(S, 0, "Interval", element, tip + FieldCaption(app, "Interval"), Scaled(10), ta.Interval,
                 tb.Interval);
        for (std::size_t k = 0; k < ta.Steps.size(); ++k) {
            const int id = 29100 + static_cast<int>(k);
            const std::string step = tip + ListLabel(app, id, "Step " + std::to_string(k + 1)) + " ";
            c.number(S, 0, "Steps.Tone", element, step + ListLabel(app, 29004, "Frequency (Hz)"),
                     OffNum(29201, 10), ta.Steps[k].Tone, tb.Steps[k].Tone);
            c.number(S, 0, "Steps.Length", element, step + ListLabel(app, 29005, "Length (ms)"), Scaled(10),
                     ta.Steps[k].Length, tb.Steps[k].Length);
        }
    }
}

void CompareGroups(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    constexpr auto S = CompareSection::GroupNames;
    for (std::size_t g = 0; g < a.GroupNames.size(); ++g)
        c.field(S, 0, "GroupNames", static_cast<int>(g),
                ListLabel(app, 30100 + static_cast<int>(g), "Group " + std::to_string(g)),
                Legacy(app, a.GroupNames[g].trimmed()), Legacy(app, b.GroupNames[g].trimmed()), true);
    const FB& fa = a.Options.Features;
    const FB& fb = b.Options.Features;
    for (std::size_t i = 0; i < fa.GroupChan.size(); ++i) {
        c.number(S, 0, "GroupChan", static_cast<int>(i),
                 Numbered(FieldCaption(app, "GroupChan"), static_cast<int>(i)), Num(), fa.GroupChan[i],
                 fb.GroupChan[i]);
        c.number(S, 0, "GroupFlag", static_cast<int>(i),
                 Numbered(FieldCaption(app, "GroupFlag"), static_cast<int>(i)), Num(), fa.GroupFlag[i],
                 fb.GroupFlag[i]);
    }
}

void CompareResetMode(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    const auto& ra = a.Options.Features.ResetMode;
    const auto& rb = b.Options.Features.ResetMode;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        if (ra[i] == rb[i])
            continue;
        // Even entries name a group (shown with its name), odd ones a channel of it.
        const bool group = i % 2 == 0;
        c.field(CompareSection::ResetMode, 0, "ResetMode", static_cast<int>(i),
                ListLabel(app, 16509 + static_cast<int>(i), "Reset mode " + std::to_string(i + 1)),
                group ? Legacy(app, GroupLabel(a, ra[i])) : std::to_string(ra[i]),
                group ? Legacy(app, GroupLabel(b, rb[i])) : std::to_string(rb[i]), group);
    }
}

void CompareOther(Collector& c, const SettingsRecord& a, const SettingsRecord& b) {
    const AppState& app = c.app();
    const auto& ma = a.Options.EmbeddedMessage;
    const auto& mb = b.Options.EmbeddedMessage;
    const std::string line = ListLabel(app, 35000, "Line");
    for (std::size_t i = 0; i < ma.size(); ++i)
        c.field(CompareSection::EmbeddedMessage, 0, "EmbeddedMessage", static_cast<int>(i),
                Numbered(line, static_cast<int>(i + 1)), Legacy(app, ma[i].trimmed()),
                Legacy(app, mb[i].trimmed()), true);
    // The scan, alert and key windows: each stored setting by its place.
    const auto bytes = [&](CompareSection s, const char* field, const auto& x, const auto& y) {
        const std::string caption = ListLabel(app, 35001, "Setting");
        for (std::size_t i = 0; i < x.size(); ++i)
            c.number(s, 0, field, static_cast<int>(i), Numbered(caption, static_cast<int>(i + 1)), Num(),
                     x[i], y[i]);
    };
    bytes(CompareSection::Scan, "ScanBlock", a.Options.ScanBlock, b.Options.ScanBlock);
    bytes(CompareSection::Alert, "AlertBlock", a.Options.AlertBlock, b.Options.AlertBlock);
    bytes(CompareSection::Keys, "KeyBlock", a.Options.KeyBlock, b.Options.KeyBlock);
    const std::string entry = ListLabel(app, 35002, "Entry");
    for (std::size_t i = 0; i < a.BroadcastFreqs.size(); ++i) {
        const auto shown = [](const BroadcastFreqEntry& e) {
            return e.IsBlank != 0 ? std::string() : e.Freq.trimmed();
        };
        c.field(CompareSection::BroadcastList, 0, "BroadcastFreqs", static_cast<int>(i),
                Numbered(entry, static_cast<int>(i + 1)), shown(a.BroadcastFreqs[i]),
                shown(b.BroadcastFreqs[i]));
    }
    for (std::size_t i = 0; i < a.TestFreqs.size(); ++i) {
        const std::string caption = Numbered(entry, static_cast<int>(i + 1)) + " ";
        c.field(CompareSection::TestFrequencies, 0, "TestFreqs.Rx", static_cast<int>(i),
                caption + FieldCaption(app, "RxFreq"), a.TestFreqs[i].RxFreq.trimmed(),
                b.TestFreqs[i].RxFreq.trimmed());
        c.field(CompareSection::TestFrequencies, 0, "TestFreqs.Tx", static_cast<int>(i),
                caption + FieldCaption(app, "TxFreq"), a.TestFreqs[i].TxFreq.trimmed(),
                b.TestFreqs[i].TxFreq.trimmed());
    }
}

} // namespace

std::string UsedCode(const DtmfCodeEntry& e) {
    const auto len = static_cast<std::size_t>(e.Len > 16 ? 0 : std::max<int>(0, e.Len));
    return TrimFixed(e.Code.raw().substr(0, len));
}

std::vector<Difference> CompareDocuments(const AppState& app, const DocumentCopy& a, const DocumentCopy& b) {
    std::vector<Difference> out;
    Collector c(app, out);
    CompareChannels(c, a, b);
    CompareFeatures(c, a.settings, b.settings);
    CompareDtmf(c, a.settings, b.settings);
    CompareToneTips(c, a.settings, b.settings);
    CompareGroups(c, a.settings, b.settings);
    CompareResetMode(c, a.settings, b.settings);
    CompareOther(c, a.settings, b.settings);
    return out;
}

std::string SectionTitle(const AppState& app, CompareSection section) {
    switch (section) {
    case CompareSection::Channels:
        return ListLabel(app, 35003, "Channels");
    case CompareSection::OptionalFeatures:
        return ListLabel(app, 16000, "Optional Features");
    case CompareSection::Dtmf:
        return ListLabel(app, 18000, "DTMF");
    case CompareSection::ToneTips:
        return ListLabel(app, 29000, "Tone Tips");
    case CompareSection::GroupNames:
        return ListLabel(app, 30000, "Group Names");
    case CompareSection::ResetMode:
        return ListLabel(app, 31000, "Reset Mode");
    case CompareSection::EmbeddedMessage:
        return ListLabel(app, 20000, "Embedded Message");
    case CompareSection::Scan:
        return ListLabel(app, 26000, "Scan");
    case CompareSection::Alert:
        return ListLabel(app, 27000, "Alert");
    case CompareSection::Keys:
        return ListLabel(app, 25000, "Key Assignment");
    case CompareSection::BroadcastList:
        return ListLabel(app, 17000, "Broadcast Radio");
    case CompareSection::TestFrequencies:
        return ListLabel(app, 19000, "Test Frequencies");
    }
    return {};
}

std::string DifferenceWhere(const AppState& app, const Difference& d) {
    return d.section == CompareSection::Channels ? ChannelWhere(app, d.channel)
                                                 : SectionTitle(app, d.section);
}

DifferenceCounts CountDifferences(const std::vector<Difference>& diffs) {
    DifferenceCounts n;
    int lastChannel = 0;
    for (const Difference& d : diffs) {
        if (d.section != CompareSection::Channels) {
            ++n.settings;
        } else if (d.channel != lastChannel) {
            ++n.channels;
            lastChannel = d.channel;
        }
    }
    return n;
}

} // namespace zt
