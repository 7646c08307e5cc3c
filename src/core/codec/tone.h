// SPDX-License-Identifier: GPL-3.0-or-later
// CTCSS/DCS tones: index 0..264 in the records, 16-bit codes in the radio image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

constexpr int kToneCount = 265;

std::uint16_t ToneToCode(int index);
int CodeToTone(std::uint16_t code);
// "OFF", "67.0", "D023N", "D023I"; index out of range gives "OFF".
std::string ToneText(int index);
// The 265 entries of the channel windows' tone lists, in index order.
const std::vector<std::string>& ToneList();

// A tone of the list taken apart: its kind, its value (CTCSS in tenths of a hertz, DCS the value
// of its octal digits) and, for DCS, whether it is inverted. Index 0 and any index outside the
// list is None.
struct ToneParts {
    enum Kind { None, Ctcss, Dcs } kind = None;
    unsigned value = 0;
    bool inverted = false;
};
ToneParts SplitTone(int index);
// The index of a CTCSS tone in tenths of a hertz, and of a DCS code of either polarity; 0 when
// the list lacks it.
int CtcssToneIndex(unsigned tenths);
int DcsToneIndex(unsigned code, bool inverted);

} // namespace zt
