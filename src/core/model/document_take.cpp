// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a channel, a settings section or everything from the other document of a comparison,
// keeping the document whole (a table never loses its last channel, no channel names a DTMF code
// or a tone tip that is gone).
#include "model/document_compare.h"

#include "model/channel_table.h"
#include "model/tone_tips.h"

namespace zt {

bool TakeChannel(DocumentCopy& into, const DocumentCopy& from, int channel) {
    const int there = FindChannel(from, channel);
    const int here = FindChannel(into, channel);
    if (there < 0) {
        // The other document lacks it: it goes, unless it is the only channel left.
        if (here < 0 || UsedSlots(into) <= 1)
            return false;
        DeleteChannelAt(into, here);
        return true;
    }
    const ChannelRecord& r = from.channels[static_cast<std::size_t>(there)];
    if (here >= 0) {
        ChannelRecord& mine = into.channels[static_cast<std::size_t>(here)];
        if (mine == r)
            return false;
        mine = r;
        return true;
    }
    const int used = UsedSlots(into);
    if (used >= kMaxChannels)
        return false;
    // Kept in channel order: the slot after the last lower channel.
    int at = used;
    for (int i = 0; i < used; ++i)
        if (into.channels[static_cast<std::size_t>(i)].ChannelNo > channel) {
            at = i;
            break;
        }
    for (int i = used; i > at; --i)
        into.channels[static_cast<std::size_t>(i)] = into.channels[static_cast<std::size_t>(i - 1)];
    into.channels[static_cast<std::size_t>(at)] = r;
    into.settings.ChannelCount = static_cast<i16>(used + 1);
    return true;
}

bool TakeSection(DocumentCopy& into, const DocumentCopy& from, CompareSection section) {
    const DocumentCopy before = into;
    SettingsRecord& s = into.settings;
    const SettingsRecord& f = from.settings;
    switch (section) {
    case CompareSection::Channels:
        into.channels = from.channels;
        s.ChannelCount = static_cast<i16>(UsedSlots(from));
        break;
    case CompareSection::OptionalFeatures: {
        // Everything of the feature block except what other windows edit.
        FeatureBlock taken = f.Options.Features;
        const FeatureBlock& mine = s.Options.Features;
        taken.ResetMode = mine.ResetMode;
        taken.GroupChan = mine.GroupChan;
        taken.GroupFlag = mine.GroupFlag;
        taken.PttIdPauseTime = mine.PttIdPauseTime;
        s.Options.Features = taken;
        break;
    }
    case CompareSection::Dtmf:
        s.Options.Dtmf = f.Options.Dtmf;
        s.Options.Features.PttIdPauseTime = f.Options.Features.PttIdPauseTime;
        // Channels and the VFO cannot name a code the list no longer holds.
        for (std::size_t k = 0; k < s.Options.Dtmf.CodeList.size(); ++k)
            if (UsedCode(s.Options.Dtmf.CodeList[k]).empty())
                ClearCodeReferences(into, static_cast<int>(k + 1));
        break;
    case CompareSection::ToneTips:
        s.ToneTips = f.ToneTips;
        // Nor a roger beep a tone tip that is no longer defined.
        ToneTipsChanged(into);
        break;
    case CompareSection::GroupNames:
        s.GroupNames = f.GroupNames;
        s.Options.Features.GroupChan = f.Options.Features.GroupChan;
        s.Options.Features.GroupFlag = f.Options.Features.GroupFlag;
        break;
    case CompareSection::ResetMode:
        s.Options.Features.ResetMode = f.Options.Features.ResetMode;
        break;
    case CompareSection::EmbeddedMessage:
        s.Options.EmbeddedMessage = f.Options.EmbeddedMessage;
        break;
    case CompareSection::Scan:
        s.Options.ScanBlock = f.Options.ScanBlock;
        break;
    case CompareSection::Alert:
        s.Options.AlertBlock = f.Options.AlertBlock;
        break;
    case CompareSection::Keys:
        s.Options.KeyBlock = f.Options.KeyBlock;
        break;
    case CompareSection::BroadcastList:
        s.BroadcastFreqs = f.BroadcastFreqs;
        break;
    case CompareSection::TestFrequencies:
        s.TestFreqs = f.TestFreqs;
        break;
    }
    return !(into.settings == before.settings && into.channels == before.channels);
}

bool TakeEverything(DocumentCopy& into, const DocumentCopy& from) {
    bool changed = false;
    // The channels first: the settings' clean-ups then apply to the channels taken.
    for (int s = 0; s < kCompareSectionCount; ++s)
        changed = TakeSection(into, from, static_cast<CompareSection>(s)) || changed;
    return changed;
}

} // namespace zt
