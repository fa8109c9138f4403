// The end of a battle drawn in software at 540 x 960: the lucky spin open over the swept battle
// scene, its needle sweeping, rim lights chasing, confetti bursting and the unit cheering, with
// coins flying to the gold counter all the while (a flight of ten coins leaves every two seconds).
// After four seconds (the popup opened once, its art and a round of the unit's animation
// rasterised), 600 frames are timed one by one: the CPU of each
// whole frame (update, routines, drawing, present), median and 90th percentile. Allocations are
// counted apart over four kinds of frame: steady ones (no flight starts, no coin lands, no save),
// those in which a coin lands (paying into the profile in memory), those in which a flight starts,
// and those in which the profile is written (once per flight, as it closes).
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "../tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <tuple>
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
    long long startingAllocs = 0, startingFrames = 0, savingAllocs = 0, savingFrames = 0;
    std::vector<double> savingMs;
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
        std::uint64_t savesBefore = 0;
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
                const bool saving = User::Instance().SavesWritten() != savesBefore;
                auto [count, frames] = saving                   ? std::tie(savingAllocs, savingFrames)
                                       : landed != landedBefore ? std::tie(payingAllocs, payingFrames)
                                       : flightStarted          ? std::tie(startingAllocs, startingFrames)
                                                                : std::tie(steadyAllocs, steadyFrames);
                count += allocs - allocsBefore;
                ++frames;
                if (saving) savingMs.push_back(frameMs.back());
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
            savesBefore = User::Instance().SavesWritten();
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
    const auto perFrame = [](long long allocs, long long frames) {
        return frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    };
    state.counters["steady_allocs_per_frame"] = perFrame(steadyAllocs, steadyFrames);
    state.counters["paying_allocs_per_frame"] = perFrame(payingAllocs, payingFrames);
    state.counters["starting_allocs_per_frame"] = perFrame(startingAllocs, startingFrames);
    state.counters["saving_allocs_per_frame"] = perFrame(savingAllocs, savingFrames);
    state.counters["saving_frames"] = static_cast<double>(savingFrames);
    std::sort(savingMs.begin(), savingMs.end());
    state.counters["saving_frame_ms_median"] = savingMs.empty() ? 0 : savingMs[savingMs.size() / 2];
}
BENCHMARK(BM_SpinWithCoinsFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
