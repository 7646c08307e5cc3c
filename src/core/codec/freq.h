// SPDX-License-Identifier: GPL-3.0-or-later
// Frequencies: stored digit texts (8 digits, offsets 7), displayed "#0.00000" texts, validation
// and the offset of a channel's TX side; the band and the step grids are the radio's rules
// (model/radio_rules.h).
#pragma once

#include "app/app_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

// f x 100000 to the nearest integer, halves to even: whole units of 10 Hz.
long long Units(double mhz);
// Display text -> 8-character stored form ("" stays "", the field becomes blanks).
std::string StorageForm(const AppState& app, std::string_view display);
// Stored RX text -> display text, "" for blanks or "FFFFFFFF"; other junk shows as the band's
// low edge (StoredRxIsJunk tells it apart, for the windows to report).
std::string RxText(const AppState& app, std::string_view stored);
bool StoredRxIsJunk(std::string_view stored);
// Signed offset display text ("+0.10000"); dir 0 none, 1 minus, 2 plus.
std::string OffsetText(std::string_view offset, int dir);
// Text of the TX column: the TX frequency, or the signed offset when asOffset.
std::string TxText(const AppState& app, std::string_view rx, std::string_view offset, int dir, bool asOffset);

struct TxOffsetValue {
    std::string offset; // 7-character stored form
    std::uint8_t dir = 0;
};
// New offset and direction from a typed TX text (a TX frequency, or a signed offset when asOffset).
TxOffsetValue ParseTxText(const AppState& app, std::string_view rx, std::string_view typed, bool asOffset,
                          std::string_view offset, int dir);
// Whole units of 10 Hz -> the 8-digit stored form (3 digits MHz, 5 digits fraction).
std::string StoredFromUnits(long long units);
// The MHz value of a stored RX text that holds digits (first three whole MHz, then the fraction).
std::optional<double> StoredRxValue(std::string_view stored);

} // namespace zt
