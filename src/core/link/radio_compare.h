// SPDX-License-Identifier: GPL-3.0-or-later
// A document against a radio's memory (read from the radio, or kept in a backup): both sides as
// the radio holds them, so that what the radio does not store and what its codec settles (a
// channel's place in the table, channel 481) never count as differences.
#pragma once

#include "link/radio_image.h"
#include "model/document_compare.h"

namespace zt {

struct RadioSides {
    DocumentCopy ours;  // the document as the radio would hold it after a write of it
    DocumentCopy radio; // the memory as a read would load it over the document
};

// The two sides: `doc` written into an image and read back, and `memory` read over `doc`.
RadioSides RadioComparisonSides(const AppState& app, const DocumentCopy& doc, const RadioImage& memory);

// What a write of `doc` would change on a radio holding `memory` ("a" is the document, "b" the
// radio); with `sides`, the two sides compared.
std::vector<Difference> CompareWithRadio(const AppState& app, const DocumentCopy& doc,
                                         const RadioImage& memory, RadioSides* sides = nullptr);

} // namespace zt
