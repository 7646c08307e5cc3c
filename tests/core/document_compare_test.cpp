// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two documents: what is listed, in the windows' words, and taking from the other side.
#include "files/csv/csv_channels.h"
#include "link/radio_compare.h"
#include "model/channel_table.h"
#include "model/document_compare.h"
#include "model/new_document.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zt {
namespace {

struct Docs {
    AppState app;
    RecordingPrompter prompter;
    Document doc;
    RadioInfoRecord info;

    // The new-document values with channels 1..`channels` in use in group 7 and up (where
    // frequencies may be given), each with its own frequency and an offset.
    explicit Docs(int channels = 6) {
        app.prompter = &prompter;
        app.lang.load(std::string(ZT_DATA_DIR) + "/language/english.ini");
        SetNewDocumentValues(app, doc, info, CalendarDate{2025, 1, 1});
        doc.work.settings.Options.Features.FreqEditable = 1;
        for (int i = 0; i < channels; ++i) {
            const int n = 281 + i;
            char f[16];
            std::snprintf(f, sizeof f, "%.5f", 28.0 + i * 0.0125);
            AppendChannel(app, doc.work, n, f);
            ChannelRecord& r = doc.work.channels[static_cast<std::size_t>(FindChannel(doc.work, n))];
            r.TxOffsetDir = static_cast<std::uint8_t>(i % 3);
            r.TxOffset = "0010000";
            r.Mode = static_cast<i16>(i % 2);
        }
    }
    DocumentCopy& a() { return doc.work; }
};

ChannelRecord& Channel(DocumentCopy& d, int n) {
    return d.channels[static_cast<std::size_t>(FindChannel(d, n))];
}

TEST(DocumentCompare, ListsEachDifferenceInTheWindowsWords) {
    Docs x;
    DocumentCopy b = x.a();
    Channel(b, 282).FmPower = 1;
    Channel(b, 282).DecodeTone = 1;
    DeleteChannelNo(b, 284);
    AppendChannel(x.app, b, 300, "28.50000");
    b.settings.Options.Dtmf.CodeList[2].Code = "123";
    b.settings.Options.Dtmf.CodeList[2].Len = 3;
    b.settings.GroupNames[3] = "NEW";
    x.a().settings.GroupNames[3] = "EU";

    const auto diffs = CompareDocuments(x.app, x.a(), b);
    EXPECT_EQ(DifferencesAsTabLines(x.app, diffs),
              "Channels\tGroup 7 CH 2 (channel 282)\tDecode (CTCSS/DCS)\tOFF\t67.0\n"
              "Channels\tGroup 7 CH 2 (channel 282)\tFM Power\tLow\tHigh\n"
              "Channels\tGroup 7 CH 4 (channel 284)\tonly in the first\t28.03750\t\n"
              "Channels\tGroup 7 CH 20 (channel 300)\tonly in the second\t\t28.50000\n"
              "DTMF\tDTMF\tCode List M3\t\t123\n"
              "Group Names\tGroup Names\tGroup 3\tEU\tNEW\n");
    const DifferenceCounts counts = CountDifferences(diffs);
    EXPECT_EQ(counts.channels, 3);
    EXPECT_EQ(counts.settings, 2);
    // The other way round, every value swaps sides.
    const auto back = CompareDocuments(x.app, b, x.a());
    ASSERT_EQ(back.size(), diffs.size());
    EXPECT_EQ(back[2].kind, DifferenceKind::OnlyInB);
    EXPECT_EQ(back[4].a, "123");
}

TEST(DocumentCompare, ValuesAreShownAsTheWindowsShowThem) {
    struct Case {
        const char* name;
        void (*change)(DocumentCopy&);
        const char* line; // where, field, a, b
    };
    const Case cases[] = {
        {"tx offset", [](DocumentCopy& d) { Channel(d, 281).TxOffsetDir = 1; },
         "Group 7 CH 1 (channel 281)\tTX Freq (MHz)\t28.00000\t27.90000"},
        {"repeater", [](DocumentCopy& d) { Channel(d, 281).Rep = 2; },
         "Group 7 CH 1 (channel 281)\tRepeater Offset\tOFF\t-100K"},
        {"a check box", [](DocumentCopy& d) { Channel(d, 283).HiCut = 1; },
         "Group 7 CH 3 (channel 283)\tHi-Cut\tOFF\tON"},
        {"time-out timer", [](DocumentCopy& d) { d.settings.Options.Features.TotTime = 0; },
         "Optional Features\tTime-out Timer (s)\t180\tOFF"},
        {"VFO", [](DocumentCopy& d) { d.settings.Options.Features.VfoChannel.Mode = 1; },
         "Optional Features\tVFO: AM/FM\tAM\tFM"},
        {"DTMF rate in ms", [](DocumentCopy& d) { d.settings.Options.Dtmf.DtmfRate = 12; },
         "DTMF\tDTMF Rate (ms)\t50\t120"},
        {"group code", [](DocumentCopy& d) { d.settings.Options.Dtmf.DtmfOpt[1] = 5; },
         "DTMF\tGroup Code\tOFF\t*"},
        {"tone tip", [](DocumentCopy& d) { d.settings.ToneTips[1].Steps[0].Tone = 80; },
         "Tone Tips\tTone 2: Step 1 Frequency (Hz)\tSilence\t800"},
        {"reset mode", [](DocumentCopy& d) { d.settings.Options.Features.ResetMode[1] = 7; },
         "Reset Mode\tE-mode channel\t1\t7"},
        {"message", [](DocumentCopy& d) { d.settings.Options.EmbeddedMessage[1] = "HELLO\tX"; },
         "Embedded Message\tLine 2\t\tHELLO\\tX"},
        // A stored value without an entry of its own is shown as its number, and two values
        // shown alike are told apart by theirs.
        {"no entry", [](DocumentCopy& d) { d.settings.Options.Features.BacklightColor = 40; },
         "Optional Features\tBacklight Colour\tBlue\t40"},
        {"alike", [](DocumentCopy& d) { Channel(d, 281).HiCut = 7; },
         "Group 7 CH 1 (channel 281)\tHi-Cut\tOFF (0)\tOFF (7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Docs x;
        x.a().settings.Options.Features.TotTime = 180;
        x.a().settings.Options.Dtmf.DtmfRate = 5;
        x.a().settings.Options.Features.ResetMode[1] = 1;
        x.a().settings.ToneTips[1].Steps[0].Tone = 0;
        DocumentCopy b = x.a();
        c.change(b);
        const std::string lines = DifferencesAsTabLines(x.app, CompareDocuments(x.app, x.a(), b));
        const auto tab = lines.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(lines.substr(tab + 1), std::string(c.line) + "\n");
    }
}

TEST(DocumentCompare, ADocumentEqualsItselfItsCsvImportedBackAndTheRadioItWasWrittenTo) {
    Docs x(120);
    x.a().settings.GroupNames[0] = "AB";
    x.a().settings.Options.Dtmf.CodeList[0].Code = "12#";
    x.a().settings.Options.Dtmf.CodeList[0].Len = 3;
    const DocumentCopy& a = x.a();
    EXPECT_TRUE(CompareDocuments(x.app, a, a).empty());

    // Trailing blanks and code characters beyond the code's length are not differences.
    DocumentCopy padded = a;
    padded.settings.GroupNames[0].bytes[2] = ' ';
    padded.settings.Options.Dtmf.CodeList[0].Code = "12#99";
    EXPECT_TRUE(CompareDocuments(x.app, a, padded).empty());

    // The channels exported as CSV and imported back into a copy that lost the channels of group 7
    // and up: they come back as they were.
    const std::string csv = ExportChannelsCsv(x.app, a);
    DocumentCopy imported = a;
    for (int n = 281; n <= 400; ++n)
        DeleteChannelNo(imported, n);
    ASSERT_FALSE(CompareDocuments(x.app, a, imported).empty());
    const CsvImportPlan plan = PlanCsvImport(x.app, imported, csv);
    ASSERT_EQ(plan.fileError, 0);
    ASSERT_TRUE(ApplyCsvImport(plan, imported));
    EXPECT_EQ(DifferencesAsTabLines(x.app, CompareDocuments(x.app, a, imported)), "");

    // The radio it was written to: its memory holds the encoded document.
    RadioImage memory;
    ClearRadioImage(memory);
    EncodeRadioImage(x.app, a, memory);
    EXPECT_EQ(DifferencesAsTabLines(x.app, CompareWithRadio(x.app, a, memory)), "");
    // ... and a radio that holds something else says what a write would change.
    memory[static_cast<std::size_t>(282 * 16 + 1)] ^= 0x01; // an RX digit of channel 282
    const auto diffs = CompareWithRadio(x.app, a, memory);
    ASSERT_EQ(diffs.size(), 2u); // the RX frequency, and the TX frequency that follows it
    EXPECT_EQ(diffs[0].channel, 282);
    EXPECT_EQ(diffs[0].field, "RxFreq");
    EXPECT_EQ(diffs[1].field, "TxFreq");
}

TEST(DocumentCompare, TakingFromTheOtherSideLeavesNothingToList) {
    Docs x;
    DocumentCopy b = x.a();
    Channel(b, 282).AmPower = 1;
    DeleteChannelNo(b, 283);
    AppendChannel(x.app, b, 290, "28.30000");
    b.settings.Options.Dtmf.DtmfRate = 30;
    b.settings.GroupNames[5] = "X";

    DocumentCopy mine = x.a();
    for (int n : {282, 283, 290})
        EXPECT_TRUE(TakeChannel(mine, b, n)) << n;
    EXPECT_FALSE(TakeChannel(mine, b, 282)); // already the same
    EXPECT_EQ(mine.count(), x.a().count());  // one channel gone, one come
    auto left = CompareDocuments(x.app, mine, b);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].section, CompareSection::Dtmf);
    EXPECT_TRUE(TakeSection(mine, b, CompareSection::Dtmf));
    left = CompareDocuments(x.app, mine, b);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].section, CompareSection::GroupNames);

    DocumentCopy all = x.a();
    EXPECT_TRUE(TakeEverything(all, b));
    EXPECT_TRUE(CompareDocuments(x.app, all, b).empty());
    EXPECT_FALSE(TakeEverything(all, b));
}

TEST(DocumentCompare, TakingKeepsTheDocumentSound) {
    Docs x(2);
    DocumentCopy b = x.a();
    // A table never loses its last channel.
    DocumentCopy one = x.a();
    while (UsedSlots(one) > 1)
        DeleteChannelAt(one, 0);
    DocumentCopy none = one;
    const int last = one.channels[0].ChannelNo;
    none.settings.ChannelCount = 0;
    EXPECT_FALSE(TakeChannel(one, none, last));
    EXPECT_EQ(UsedSlots(one), 1);

    // Taking DTMF codes that leave a code undefined clears the channels that named it.
    Channel(x.a(), 281).CallCode = 4;
    x.a().settings.Options.Dtmf.CodeList[3].Code = "99";
    x.a().settings.Options.Dtmf.CodeList[3].Len = 2;
    b.settings.Options.Dtmf.CodeList[3] = DtmfCodeEntry{};
    EXPECT_TRUE(TakeSection(x.a(), b, CompareSection::Dtmf));
    EXPECT_EQ(Channel(x.a(), 281).CallCode, 0);
}

} // namespace
} // namespace zt
