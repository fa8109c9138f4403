// Load cost of the sound bank: reading the recipes, synthesising the sounds (done in Init, on the
// main thread) and the music (done on worker threads), and the whole bank in one go.
#include <benchmark/benchmark.h>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"

namespace {

constexpr int kRate = 44100;

void Synthesise(benchmark::State& state, bool sounds, bool music) {
    for (auto _ : state) {
        const engine::SoundBank bank = engine::SoundBank::Load();
        size_t samples = 0;
        for (const auto& recipe : bank.Recipes()) {
            if (recipe.music ? !music : !sounds) continue;
            const auto pcm = engine::SoundSynth::Render(recipe, kRate);
            samples += pcm.size();
            benchmark::DoNotOptimize(pcm.data());
        }
        state.counters["seconds of audio"] = static_cast<double>(samples) / kRate;
    }
}

void BM_AudioBankRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::SoundBank::Load());
}
void BM_AudioSynthesiseSounds(benchmark::State& state) { Synthesise(state, true, false); }
void BM_AudioSynthesiseMusic(benchmark::State& state) { Synthesise(state, false, true); }
void BM_AudioSynthesiseBank(benchmark::State& state) { Synthesise(state, true, true); }

// Always the median of five runs, whatever the command line asks.
BENCHMARK(BM_AudioBankRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AudioSynthesiseSounds)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AudioSynthesiseMusic)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AudioSynthesiseBank)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
