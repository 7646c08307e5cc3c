// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/radio_compare.h"

namespace zt {

RadioSides RadioComparisonSides(const AppState& app, const DocumentCopy& doc, const RadioImage& memory) {
    RadioSides sides{doc, doc};
    // A write marks the blank channels of what it sends; the image is then what the radio gets.
    DocumentCopy sent = doc;
    MarkBlankChannels(sent);
    RadioImage written;
    ClearRadioImage(written);
    EncodeRadioImage(app, sent, written);
    DecodeRadioImage(written, sides.ours);
    DecodeRadioImage(memory, sides.radio);
    return sides;
}

std::vector<Difference> CompareWithRadio(const AppState& app, const DocumentCopy& doc,
                                         const RadioImage& memory, RadioSides* sides) {
    RadioSides both = RadioComparisonSides(app, doc, memory);
    std::vector<Difference> diffs = CompareDocuments(app, both.ours, both.radio);
    if (sides != nullptr)
        *sides = std::move(both);
    return diffs;
}

} // namespace zt
