// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_words.h"

#include <map>

namespace zt {

namespace {

// Text ids of the labels the windows show for each field.
const std::map<std::string_view, int>& FieldTextIds() {
    static const std::map<std::string_view, int> ids = {
        // A channel's fields (the grid and the channel edit window).
        {"RxFreq", 15002},
        {"TxFreq", 15003},
        {"DecodeTone", 15005},
        {"EncodeTone", 15006},
        {"OptSignal", 15008},
        {"PttIdMode", 15009},
        {"Spacing", 15010},
        {"BusyLock", 15011},
        {"ScrambleTalkaround", 15012},
        {"CallCode", 15013},
        {"ScanSkip", 15014},
        {"VoiceEncrypt", 15015},
        {"TxInhibit", 15016},
        {"Talkaround", 15017},
        {"Scrambler", 15018},
        {"Whisper", 15019},
        {"Compander", 15020},
        {"SignalRelation", 15022},
        {"Tsq", 15023},
        {"PttIdBot", 15037},
        {"PttIdEot", 15038},
        {"RogerBeep", 15200},
        {"SquelchMode", 15201},
        {"Mode", 15202},
        {"AmPower", 15203},
        {"FmPower", 15204},
        {"Rep", 15205},
        {"RxExpander", 15300},
        {"TxCompressor", 15301},
        {"NbAnl", 15302},
        {"Att", 15303},
        {"HiCut", 15304},
        {"ModeLock", 15400},
        {"AmPowerLock", 15401},
        {"FmPowerLock", 15402},
        {"RepLock", 15403},
        {"Used", 33200},
        // Optional features.
        {"SquelchLevel", 16001},
        {"VoicePrompt", 16002},
        {"TailElimMode", 16003},
        {"BatterySave", 16004},
        {"TotTime", 16005},
        {"TotPreAlert", 16006},
        {"TotRekeyTime", 16007},
        {"TotResetTime", 16008},
        {"VoxLevel", 16009},
        {"VoxDelay", 16010},
        {"VoiceVolume", 16012},
        {"DisplayMode", 16013},
        {"BacklightColor", 16014},
        {"Vox", 16020},
        {"VoxTone", 16021},
        {"ChannelLock", 16022},
        {"GroupSelect", 16023},
        {"WiredClone", 16024},
        {"TailElimNoSig", 16025},
        {"Beep", 16026},
        {"PublicData", 16027},
        {"FreqEditable", 16028},
        {"PowerOnText", 16100},
        {"ScanMode", 16500},
        {"ScanResumeTime", 16501},
        {"PttIdPauseTime", 16502},
        {"ChannelGroup", 33201},
        {"GroupChan", 33203},
        {"GroupFlag", 33204},
        // DTMF.
        {"DtmfRate", 18005},
        {"FirstDigitTime", 18006},
        {"FirstDigitDelay", 18007},
        {"StarHashTime", 18008},
        {"DKeySetting", 18009},
        {"SideTone", 18030},
        {"BotCode", 18016},
        {"EotCode", 18017},
        {"StunCode", 18018},
        {"KillCode", 18019},
        {"IdCode", 18022},
        {"CodeList", 18004},
        // Tone tips.
        {"Repeat", 29002},
        {"Interval", 29003},
        // The other windows, by their titles.
        {"ResetMode", 31000},
        {"EmbeddedMessage", 20000},
        {"GroupNames", 30000},
        {"ToneTips", 29000},
    };
    return ids;
}

} // namespace

int FieldCaptionId(std::string_view field) {
    if (field.starts_with("Vfo."))
        field.remove_prefix(4);
    const auto& ids = FieldTextIds();
    const auto it = ids.find(field);
    return it == ids.end() ? 0 : it->second;
}

std::string ListLabel(const AppState& app, int id, std::string_view fallback) {
    std::string t = app.LangText(id);
    // A label that ends in a colon reads badly inside a list.
    while (!t.empty() && (t.back() == ':' || t.back() == ' '))
        t.pop_back();
    return t.empty() ? std::string(fallback) : t;
}

std::string FieldCaption(const AppState& app, std::string_view field, std::string_view fallback) {
    if (fallback.empty())
        fallback = field;
    const int id = FieldCaptionId(field);
    return id == 0 ? std::string(fallback) : ListLabel(app, id, fallback);
}

std::string ChannelWhere(const AppState& app, int channel) {
    const int group = (channel - 1) / 40;
    std::string t = app.LangText(34624);
    if (t.empty())
        t = "Group %1 CH %2 (channel %3)";
    const std::string values[] = {std::to_string(group), std::to_string(channel - 40 * group),
                                  std::to_string(channel)};
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (const auto at = t.find(mark); at != std::string::npos)
            t.replace(at, mark.size(), values[i]);
    }
    return t;
}

} // namespace zt
