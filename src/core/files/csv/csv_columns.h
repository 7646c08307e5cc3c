// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV columns of the channel table and the keys of this radio's fields in the Comment column:
// what the export writes and the import reads (the layout is described in csv_channels.h).
#pragma once

#include "model/records.h"

namespace zt::csv {

// The radio-specific fields carried in Comment, with the values the editors can give them.
struct CommentKey {
    const char* name;
    i16 ChannelRecord::*field;
    int max;
};

inline constexpr CommentKey kCommentKeys[] = {
    {"ampower", &ChannelRecord::AmPower, 1},
    {"fmpower", &ChannelRecord::FmPower, 1},
    {"modelock", &ChannelRecord::ModeLock, 1},
    {"ampowerlock", &ChannelRecord::AmPowerLock, 1},
    {"fmpowerlock", &ChannelRecord::FmPowerLock, 1},
    {"rxexpander", &ChannelRecord::RxExpander, 1},
    {"txcompressor", &ChannelRecord::TxCompressor, 1},
    {"nbanl", &ChannelRecord::NbAnl, 1},
    {"att", &ChannelRecord::Att, 1},
    {"hicut", &ChannelRecord::HiCut, 1},
    {"busylock", &ChannelRecord::BusyLock, 3},
    {"rogerbeep", &ChannelRecord::RogerBeep, 15},
    {"squelchmode", &ChannelRecord::SquelchMode, 15},
    {"pttidbot", &ChannelRecord::PttIdBot, 255},
    {"pttideot", &ChannelRecord::PttIdEot, 255},
    {"callcode", &ChannelRecord::CallCode, 255},
    {"txinhibit", &ChannelRecord::TxInhibit, 1},
    {"scrambletalkaround", &ChannelRecord::ScrambleTalkaround, 255},
    {"voiceencrypt", &ChannelRecord::VoiceEncrypt, 1},
    {"talkaround", &ChannelRecord::Talkaround, 1},
    {"signalrelation", &ChannelRecord::SignalRelation, 255},
    {"whisper", &ChannelRecord::Whisper, 1},
    {"pttidmode", &ChannelRecord::PttIdMode, 255},
    {"spacing", &ChannelRecord::Spacing, 255},
    {"optsignal", &ChannelRecord::OptSignal, 255},
    {"compander", &ChannelRecord::Compander, 1},
    {"scrambler", &ChannelRecord::Scrambler, 1},
    {"rep", &ChannelRecord::Rep, 3},
    {"tsq", &ChannelRecord::Tsq, 1},
    {"replock", &ChannelRecord::RepLock, 1},
    {"rxstep", &ChannelRecord::RxStepClass, 2},
    {"txstep", &ChannelRecord::TxStepClass, 2},
};

inline constexpr const char* kCommentMarker = "zt:";
// The shift of a receive-only channel (Duplex "off"): 1 minus, 2 plus.
inline constexpr const char* kOffsetDirKey = "offsetdir";

enum Col {
    cLocation,
    cName,
    cFrequency,
    cDuplex,
    cOffset,
    cTone,
    cRToneFreq,
    cCToneFreq,
    cDtcsCode,
    cDtcsPolarity,
    cRxDtcsCode,
    cCrossMode,
    cMode,
    cTStep,
    cSkip,
    cPower,
    cComment,
    cUrCall,
    cRpt1Call,
    cRpt2Call,
    cDvCode,
    kColumnCount
};

} // namespace zt::csv
