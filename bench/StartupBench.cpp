// Start-up cost of our own code: from an empty process state to the first drawn frame, and to the
// battle scene being ready, headless at 540 x 960. The game's own waits are frames here (the
// headless clock steps 1/60 s per frame as fast as it can), so what is timed is our work.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "battle/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"

namespace {
// `data`: a fresh profile folder under $TMPDIR, removed after the run.
CommandLine Headless(const engine::test::TempFolder& data) {
    CommandLine options;
    options.mode = engine::AppOptions::Mode::Headless;
    options.seed = 1;
    options.dataDir = data.Path();
    options.frames = 100000;
    return options;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        const engine::test::TempFolder data;
        CommandLine options = Headless(data);
        options.frames = 1;
        Game::Run(options, "merge-legion");
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartToGameSceneReady(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    int frames = 0;
    for (auto _ : state) {
        User::Instance().ResetForTests();
        User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait: that is the game's own
        frames = 0;
        const engine::test::TempFolder data;
        Game::Run(Headless(data), "merge-legion", [&] {
            ++frames;
            auto* scene = engine::SceneManager::FindObjectOfType<GameScene>();
            return !(scene && scene->ready());
        });
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToGameSceneReady)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
