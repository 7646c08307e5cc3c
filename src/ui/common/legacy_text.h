// SPDX-License-Identifier: GPL-3.0-or-later
// Record texts in text boxes: the record holds bytes of the radio texts' code page, the box
// shows them decoded, and what the user types is converted back and held to the field's width in
// bytes (a Chinese character takes two).
#pragma once

#include "app/app_state.h"
#include "model/records.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QLineEdit;

namespace zt {

QString FromLegacy(const AppState& app, std::string_view bytes);
// The legacy bytes of a text, at most `width` of them (never half a character).
std::string ToLegacy(const AppState& app, const QString& text, std::size_t width);

// Keeps the box's text convertible and within `width` bytes: characters the code page cannot hold
// are dropped, and a text that grows too wide keeps what fits.
void LimitLegacyWidth(QLineEdit* box, const AppState& app, std::size_t width);

// The user's choice of the radio texts' code page (AppState::RadioTextCode), kept in the user's
// settings: Load reads it (nothing chosen: 0), Keep sets and stores it (1 or 2).
void LoadRadioTextCode(AppState& app);
void KeepRadioTextCode(AppState& app, int code);
// Whether any radio text of the settings holds a byte above 0x7F, i.e. reads differently in
// another code page.
bool HoldsNonAsciiTexts(const SettingsRecord& s);

} // namespace zt
