// A frame with the full-screen ad showing, drawn in software at 540 x 960: the showcase animating
// its units and skills, the countdown and the bar moving. allocs_per_frame counts the heap
// allocations of those frames; allocating_frame_share the frames that allocate at all: none, the
// frames whose countdown second changes included (the seconds are drawn a character at a time).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "services/LocalAdNetwork.h"
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "../tests/support/CountingAllocator.h"

namespace {

void BM_FullScreenAdFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app;
    engine::AppOptions options;
    options.mode = engine::AppOptions::Mode::Headless;
    std::string error;
    if (!app.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SceneManager::Register("Bench", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Bench");
    User::Instance().ResetForTests();
    auto& ads = engine::GameObject::Create("Managers").AddComponent<MyGame::AdsManager>();
    ads.Init();
    ads.network()->settings.Of(MyGame::AdFormat::Rewarded).videoSeconds = 1e6f;  // never ends here
    ads.ShowVideoReward(AdLocation::BuyMeele, {}, {});
    for (int i = 0; i < 700; ++i) app.StepFrame();  // every tier of the hero shown (and rasterised) once
    long long allocs = 0, frames = 0, allocating = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        TraceAllocations(true);
        app.StepFrame();
        TraceAllocations(false);
        const long long made = AllocationCount() - before;
        allocs += made;
        allocating += made > 0;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // The frames that allocate at all.
    state.counters["allocating_frame_share"] = frames ? static_cast<double>(allocating) / frames : 0;
    engine::SceneManager::UnloadAll();
    User::Instance().ResetForTests();
}
BENCHMARK(BM_FullScreenAdFrame)->Unit(benchmark::kMillisecond);

}  // namespace
