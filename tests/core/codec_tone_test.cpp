// SPDX-License-Identifier: GPL-3.0-or-later
#include "codec/tone.h"
#include "codec/vfo_tone.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(Tones, CodesTextsAndIndices) {
    struct Case {
        int index;
        std::uint16_t code;
        const char* text;
    } cases[] = {
        {0, 0xFFFF, "OFF"},           {1, 670, "67.0"},
        {13, 1000, "100.0"},          {50, 2541, "254.1"},
        {51, 0xD000 + 15, "D017N"},   {52, 0xD013, "D023N"},
        {157, 0xD000 + 492, "D754N"}, {158, 0x8000 + 15, "D017I"},
        {159, 0x8013, "D023I"},       {264, 0x8000 + 492, "D754I"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToneToCode(c.index), c.code) << c.index;
        EXPECT_EQ(CodeToTone(c.code), c.index) << c.index;
        EXPECT_EQ(ToneText(c.index), c.text) << c.index;
    }
}

TEST(Tones, OutOfRangeValues) {
    EXPECT_EQ(ToneToCode(265), 0x8000);
    EXPECT_EQ(ToneToCode(-1), 0);
    EXPECT_EQ(ToneText(265), "OFF");
    EXPECT_EQ(ToneText(-3), "OFF");
    for (std::uint16_t code : {0x0123, 0xD000, 0xD001, 0x8FFF, 0xF000, 0x1000, 0x4670, 0xE013})
        EXPECT_EQ(CodeToTone(code), 0) << std::hex << code;
    // Only the upper digits 0, D and 8 carry a tone: a DCS code (017) or a CTCSS tone (67.0 Hz)
    // under any other is none, in both tone lists.
    for (std::uint16_t kind = 0x1; kind <= 0xF; ++kind) {
        if (kind == 0xD || kind == 0x8)
            continue;
        for (std::uint16_t value : {0x00F, 670}) {
            const auto code = static_cast<std::uint16_t>(kind << 12 | value);
            EXPECT_EQ(CodeToTone(code), 0) << std::hex << code;
            EXPECT_EQ(VfoCodeToTone(code), 0) << std::hex << code;
        }
    }
}

TEST(Tones, EveryIndexRoundTripsAndTheListMatches) {
    const auto& list = ToneList();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kToneCount));
    for (int i = 0; i < kToneCount; ++i) {
        EXPECT_EQ(CodeToTone(ToneToCode(i)), i) << i;
        EXPECT_EQ(list[static_cast<std::size_t>(i)], ToneText(i));
    }
}

// Taken apart, every tone gives back its index, agrees with its radio code and its text; values
// the list lacks give no tone.
TEST(Tones, PartsOfEveryToneLeadBackToIt) {
    EXPECT_EQ(SplitTone(0).kind, ToneParts::None);
    EXPECT_EQ(SplitTone(kToneCount).kind, ToneParts::None);
    for (int i = 1; i < kToneCount; ++i) {
        const ToneParts t = SplitTone(i);
        const std::uint16_t code = ToneToCode(i);
        EXPECT_EQ(t.value, code & 0x0FFFu) << i;
        if (t.kind == ToneParts::Ctcss) {
            EXPECT_EQ(code >> 12, 0) << i;
            EXPECT_EQ(CtcssToneIndex(t.value), i);
        } else {
            ASSERT_EQ(t.kind, ToneParts::Dcs) << i;
            EXPECT_EQ(t.inverted, (code >> 12) == 0x8) << i;
            EXPECT_EQ(ToneText(i).back(), t.inverted ? 'I' : 'N') << i;
            EXPECT_EQ(DcsToneIndex(t.value, t.inverted), i);
        }
    }
    for (unsigned missing : {0u, 671u, 0x10000u + 670u})
        EXPECT_EQ(CtcssToneIndex(missing), 0) << missing;
    for (unsigned missing : {0u, 024u, 0x1000u + 023u})
        EXPECT_EQ(DcsToneIndex(missing, false), 0) << missing;
}

} // namespace
} // namespace zt
