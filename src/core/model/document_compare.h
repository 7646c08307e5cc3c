// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between two documents (a document and another file, a backup, or what a radio
// holds): each channel field and each settings field that differs, with both values as the
// windows show them, and the channels only one of them has. Also the taking of a channel, a
// settings section or everything from the other document.
#pragma once

#include "app/app_state.h"
#include "model/document.h"

#include <string>
#include <vector>

namespace zt {

// Where a difference is: the channels, or the settings window that edits the field.
enum class CompareSection {
    Channels,
    OptionalFeatures,
    Dtmf,
    ToneTips,
    GroupNames,
    ResetMode,
    EmbeddedMessage,
    Scan,
    Alert,
    Keys,
    BroadcastList,
    TestFrequencies,
};
constexpr int kCompareSectionCount = 12;

enum class DifferenceKind {
    Field,   // a field both documents have, with two values
    OnlyInA, // a channel only the first document has
    OnlyInB, // a channel only the second document has
};

struct Difference {
    CompareSection section = CompareSection::Channels;
    DifferenceKind kind = DifferenceKind::Field;
    int channel = 0;         // the channel (1..481) in the channel section, 0 elsewhere
    std::string field;       // the record field ("RxFreq", "Vfo.Mode", "CodeList"), empty for a whole channel
    int index = -1;          // the element of a list field (code 1..16 as 0..15, group, line); -1 for none
    std::string caption;     // what the window calls the field ("RX Freq (MHz)", "Code List 3")
    std::string a, b;        // the values as the windows show them; empty for a channel a document lacks
    bool legacyText = false; // a and b are the radio's own text bytes (group names, messages)
};

// Every difference of `b` from `a`, channels first in channel order, then the settings by
// section in the order of their windows. Trailing blanks of texts, the unused digits of the DTMF
// ID code and the unused characters of a code are not differences; nor are the fields the
// program derives from others (whether a channel is blank, the step grid of its frequencies),
// nor the data version text.
std::vector<Difference> CompareDocuments(const AppState& app, const DocumentCopy& a, const DocumentCopy& b);

// The title of a section's window ("Optional Features", "Channels"), in the language of `app`.
std::string SectionTitle(const AppState& app, CompareSection section);
// Where a difference is, as the user knows it: the channel as the grid shows it, or the section.
std::string DifferenceWhere(const AppState& app, const Difference& d);

// How many channels and settings fields differ (a channel counted once, however many fields).
struct DifferenceCounts {
    int channels = 0;
    int settings = 0;
};
DifferenceCounts CountDifferences(const std::vector<Difference>& diffs);

// The digits a DTMF code entry holds, as its window shows them (up to its length).
std::string UsedCode(const DtmfCodeEntry& e);

// Takes into `into` what `from` holds: one channel (added, replaced, or removed when `from` lacks
// it; the last channel of a table is never removed), one settings section, or everything.
// Returns true when `into` changed.
bool TakeChannel(DocumentCopy& into, const DocumentCopy& from, int channel);
bool TakeSection(DocumentCopy& into, const DocumentCopy& from, CompareSection section);
bool TakeEverything(DocumentCopy& into, const DocumentCopy& from);

// The differences as tab-separated lines: section, channel or window, field, value of a, value
// of b; texts from files escaped for a terminal; tabs inside values become blanks.
std::string DifferencesAsTabLines(const AppState& app, const std::vector<Difference>& diffs);
// The same as CSV (a header row, then one row each; RFC 4180 quoting, CRLF line ends), with the
// names of both sides in the header.
std::string DifferencesAsCsv(const AppState& app, const std::vector<Difference>& diffs,
                             const std::string& nameA, const std::string& nameB);

} // namespace zt
