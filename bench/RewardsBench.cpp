// The end of a battle drawn in software at 540 x 960: the lucky spin open over the swept battle
// scene, its needle sweeping, rim lights chasing, confetti bursting and the unit cheering, with
// coins flying to the gold counter all the while (a flight of ten coins leaves every two seconds).
// After four seconds (the popup opened once, its art and a round of the unit's animation
// rasterised), 600 frames are timed one by one: the CPU of each
// whole frame (update, routines, drawing, present), median and 90th percentile. Allocations are
// counted over the steady frames, those in which no flight starts and no coin pays; the frames that
// pay (each landing writes the gold to the profile, which is saved) are counted apart.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "../tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "battle/BaseScene.h"
#include "battle/GameScene.h"
#include "battle/Loader.h"
#include "core/PopupDoor.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/PopupSpin.h"

namespace {

void BM_SpinWithCoinsFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmFrames = 240, kTimedFrames = 600, kFlightEvery = 120;
    std::vector<double> frameMs;
    long long steadyAllocs = 0, steadyFrames = 0, payingAllocs = 0, payingFrames = 0;
    for (auto _ : state) {
        engine::Log::SetQuiet(true);
        User::Instance().ResetForTests();
        User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle scene
        CommandLine options;
        options.mode = engine::AppOptions::Mode::Headless;
        options.seed = 5;
        const engine::test::TempFolder data;  // under $TMPDIR, a fresh profile, removed after
        options.dataDir = data.Path();
        options.frames = 100000;
        frameMs.clear();
        frameMs.reserve(kTimedFrames);
        int frame = -1, landed = 0, landedBefore = 0;
        bool flightStarted = false;
        long long allocsBefore = 0;
        Clock::time_point last;
        PopupSpin* spin = nullptr;
        Game::Run(options, "merge-legion", [&] {
            if (frame < 0) {
                const GameScene* scene = GameScene::main();
                const Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance();
                if (!scene || !scene->ready() || (loader && loader->gameObject().activeSelf())) return true;
                // As the board controller does 3.5 s after the battle: the board swept, then the spin.
                Korvel::Core::BaseScene::Instance()->CleanUp();
                PopupDoor::Open(SpinRequest{.isWin = true, .reward = 1300});
                spin = dynamic_cast<PopupSpin*>(
                    Korvel::Core::PopupManager::Instance()->GetPopup(PopupID::PopupSpin));
                frame = 0;
                return true;
            }
            const Clock::time_point now = Clock::now();
            const long long allocs = AllocationCount();
            if (frame > kWarmFrames) {
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                const bool paying = flightStarted || landed != landedBefore;
                (paying ? payingAllocs : steadyAllocs) += allocs - allocsBefore;
                ++(paying ? payingFrames : steadyFrames);
            }
            flightStarted = false;
            landedBefore = landed;
            if (frame % kFlightEvery == 0) {
                const auto pay = [&landed] {
                    ++landed;
                    FxClaimItem::AddGold(50);
                };
                FxClaimItem::Instance()->ItemMove(ItemID::Gold, 10,
                                                  FxClaimItem::ScreenPoint(*spin->iconGold.get()),
                                                  FxClaimItem::GoldCounterPoint(), 0, pay, {}, {});
                flightStarted = true;
            }
            ++frame;
            if (frame == kWarmFrames) TraceAllocations(true);
            allocsBefore = AllocationCount();
            last = Clock::now();
            return static_cast<int>(frameMs.size()) < kTimedFrames && spin && spin->shown();
        });
        TraceAllocations(false);
        engine::Log::SetQuiet(false);
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frame_ms_median"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["frame_ms_p90"] = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
    state.counters["timed_frames"] = static_cast<double>(sorted.size());
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0;
    state.counters["paying_allocs_per_frame"] =
        payingFrames ? static_cast<double>(payingAllocs) / static_cast<double>(payingFrames) : 0;
}
BENCHMARK(BM_SpinWithCoinsFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
