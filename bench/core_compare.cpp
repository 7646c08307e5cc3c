// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of comparing two full documents (481 channels each): equal ones (the common case after a
// write), ones where every channel differs in every field (the worst case for the list), the
// comparison with a radio's memory (encode, decode both sides, compare), and the list as
// tab-separated lines.
#include "full_table.h"

#include "link/radio_compare.h"
#include "model/document_compare.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zt;

// Every field of every channel other than it was.
DocumentCopy AllDifferent(const DocumentCopy& d) {
    DocumentCopy other = d;
    for (int i = 0; i < other.count(); ++i) {
        ChannelRecord& r = other.channels[static_cast<std::size_t>(i)];
        r.RxFreq = "02700000";
        r.TxOffsetDir = static_cast<std::uint8_t>((r.TxOffsetDir + 1) % 3);
        for (i16* f : {&r.DecodeTone,         &r.EncodeTone,   &r.Mode,        &r.AmPower,  &r.FmPower,
                       &r.ScanSkip,           &r.OptSignal,    &r.PttIdMode,   &r.Spacing,  &r.BusyLock,
                       &r.ScrambleTalkaround, &r.PttIdBot,     &r.PttIdEot,    &r.CallCode, &r.SignalRelation,
                       &r.RogerBeep,          &r.SquelchMode,  &r.Rep,         &r.Tsq,      &r.VoiceEncrypt,
                       &r.TxInhibit,          &r.Talkaround,   &r.Scrambler,   &r.Whisper,  &r.Compander,
                       &r.RxExpander,         &r.TxCompressor, &r.NbAnl,       &r.Att,      &r.HiCut,
                       &r.ModeLock,           &r.AmPowerLock,  &r.FmPowerLock, &r.RepLock})
            *f = static_cast<i16>(*f + 1);
    }
    return other;
}

void CompareEqualDocuments(benchmark::State& state) {
    FullTable fx;
    const DocumentCopy other = fx.doc.work;
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareDocuments(fx.app, fx.doc.work, other));
}
BENCHMARK(CompareEqualDocuments)->Unit(benchmark::kMillisecond);

void CompareEveryFieldDifferent(benchmark::State& state) {
    FullTable fx;
    const DocumentCopy other = AllDifferent(fx.doc.work);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto diffs = CompareDocuments(fx.app, fx.doc.work, other);
        n = diffs.size();
        benchmark::DoNotOptimize(diffs.data());
    }
    state.counters["differences"] = static_cast<double>(n);
}
BENCHMARK(CompareEveryFieldDifferent)->Unit(benchmark::kMillisecond);

void CompareWithRadioMemory(benchmark::State& state) {
    FullTable fx;
    RadioImage memory;
    ClearRadioImage(memory);
    EncodeRadioImage(fx.app, fx.doc.work, memory);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareWithRadio(fx.app, fx.doc.work, memory));
}
BENCHMARK(CompareWithRadioMemory)->Unit(benchmark::kMillisecond);

void DifferenceLines(benchmark::State& state) {
    FullTable fx;
    const auto diffs = CompareDocuments(fx.app, fx.doc.work, AllDifferent(fx.doc.work));
    for (auto _ : state)
        benchmark::DoNotOptimize(DifferencesAsTabLines(fx.app, diffs));
}
BENCHMARK(DifferenceLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
