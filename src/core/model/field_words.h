// SPDX-License-Identifier: GPL-3.0-or-later
// What the user calls the document's fields and channels: the caption a window shows for a record
// field, and a channel as the grid shows it. The verify message after a write and the comparison
// of two documents both speak in these words.
#pragma once

#include "app/app_state.h"

#include <string>
#include <string_view>

namespace zt {

// The text id of the caption the windows show for a record field ("RxFreq", "TotTime",
// "CodeList"; a VFO field as "Vfo.DecodeTone" takes the channel field's caption); 0 when the
// field has none.
int FieldCaptionId(std::string_view field);

// The caption without a trailing colon, in the language of `app`; `fallback` (the field's own
// name when empty) when the language file has no text.
std::string FieldCaption(const AppState& app, std::string_view field, std::string_view fallback = {});

// A language text as a label inside a list: trailing colons and blanks removed; `fallback` when
// the language file lacks it.
std::string ListLabel(const AppState& app, int id, std::string_view fallback);

// "Group 8 CH 1 (channel 321)", as the channel grid shows the channel.
std::string ChannelWhere(const AppState& app, int channel);

} // namespace zt
