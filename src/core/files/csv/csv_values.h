// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the CSV columns as text and back: frequencies in whole units of 10 Hz, tones as
// the columns write them, power in watts or words, channel numbers, the keys of the "zt:" comment.
#pragma once

#include "app/app_state.h"
#include "model/records.h"

#include <optional>
#include <string>
#include <string_view>

namespace zt::csv {

std::string Lower(std::string_view s);
// The text without blanks and tabs around it.
std::string_view Blanks(std::string_view s);
// Whether `s` is one or more of the digits 0..9 (the one digits test of the CSV code).
bool AllDigits(std::string_view s);

// "27.611250": MHz with six decimals, from whole units of 10 Hz.
std::string MhzText(long long units);
// The channel's RX frequency in units of 10 Hz; nothing when the stored text is not digits.
std::optional<long long> RxUnits(const AppState& app, const ChannelRecord& r);
// The size of the channel's TX offset in units of 10 Hz.
long long OffsetUnits(const ChannelRecord& r);
// A non-negative MHz text ("28", "28.000000", ".5") that names a whole number of 10 Hz units,
// read digit by digit so that no value, however long, overflows: more than five digits before
// the point is TooLarge (far outside any band), a digit other than 0 after the fifth decimal
// TooFine.
enum class MhzParse { Ok, NotNumber, TooFine, TooLarge };
MhzParse ParseMhz(std::string_view text, long long& units);

// "88.5" from tenths of a hertz; "023" from a DCS code's value.
std::string CtcssText(unsigned tenths);
std::string DcsText(unsigned value);
// Tone index of a CTCSS text in Hz ("88.5"), 0 when the radio's list lacks it.
int CtcssIndex(std::string_view text);
// Tone index of a DCS code text (octal digits, "023" or "23") and polarity, 0 when not in the list.
int DcsIndex(std::string_view text, bool inverted);

// "High" or "Low".
std::string LevelText(int level);
// The Power column of the export: other tools read power only as watts ("4.0W"), and both
// figures lie on their level's side of the import's 10 W rule, so the export reads back as it was.
std::string LevelWatts(int level);
// A watt value ("4.0W", "50 W", "5"), or nothing.
std::optional<double> Watts(std::string_view text);
// Watts of another radio as this radio's level: one rule for every row (10 W or more is High).
int WattsLevel(double watts);

// The value of key `name` in a "zt:" comment, or nothing.
std::optional<int> CommentNumber(const std::string& comment, std::string_view name);
// A channel number: nothing when the text is not a whole number; numbers too long to hold are
// out of range.
enum class NumberParse { Ok, NotNumber, OutOfRange };
NumberParse ChannelNumber(std::string_view text, int& no);
// A text from a file as a reason's detail: cut after 64 bytes, never inside a character.
std::string Detail(std::string_view text);

} // namespace zt::csv
