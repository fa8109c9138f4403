// The four battle skills at the start of a real battle: the player's 15 units against level 10 with
// CAB, GUN, ICE and BALL unlocked (level 20; argument 1), or none of them (argument 0, the same
// battle to compare with), through the splash, the battle scene and its Battle button, as a player
// gets there. Drawn in software at 540 x 960: the CPU of each whole frame while
// the skills act (their first four seconds), median and 90th percentile. Not drawn: how much faster
// than real time its first five seconds run, while every skill acts and most units still fight. Both count
// the allocations of every frame after the first second. The simulation builds its units and skill items
// without skeletons or pictures, as the simulate tool does.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/Game.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kFirstSecond = 60;
constexpr int kSkillFrames = 4 * 60;  // the truck, the gun, the frost and the ball all act in these

// Three rows of five, melee in front.
DoiHinh FullFormation() {
    DoiHinh formation;
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const ItemID first = row == 2 ? ItemID::Danh_Gan_1 : ItemID::Danh_Xa_1;
            formation.quanIDs.push_back(static_cast<ItemID>(static_cast<int>(first) + (x + row) % 3));
            formation.quanSlots.push_back({x, row});
        }
    return formation;
}

// Plays to the battle and calls `fight` once a battle frame, from frame 1, while it answers true and
// the battle lasts. The allocations of the frames after the first second are counted into `allocs`.
void SkillBattle(engine::AppOptions::Mode mode, bool skills, const std::function<bool(int)>& fight,
                 double& allocsPerFrame) {
    User::Instance().ResetForTests();
    User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle
    const bool drawn = mode != engine::AppOptions::Mode::NoRender;
    GameScene::unitOptions = {drawn, drawn};
    CommandLine options;
    options.mode = mode;
    options.seed = 5;
    const engine::test::TempFolder data;  // a fresh profile: the skills are as asked
    options.dataDir = data.Path();
    options.frames = 100000;
    bool reloaded = false, started = false;
    int frame = 0;
    long long before = 0, after = 0;
    Game::Run(options, "merge-legion", [&] {
        auto* scene = engine::SceneManager::FindObjectOfType<GameScene>();
        const GameManager* manager = GameManager::Instance();
        if (!started) {
            if (!scene || !scene->ready()) return true;
            if (!reloaded) {
                User& user = User::Instance();
                user.Set(ItemID::PlayingLevel, 9);
                user.doiHinh() = FullFormation();
                if (skills)
                    for (ItemID skill : {ItemID::CAB, ItemID::GUN, ItemID::ICE, ItemID::BALL}) {
                        user.UnlockSkill(skill);
                        user.GetSkill(skill)->SetCurrentLevel(20);
                    }
                engine::SceneManager::LoadSceneNow("GameScene");
                reloaded = true;
                return true;
            }
            // A player presses Battle once the loading cover has faded, as it takes the touches.
            const Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance();
            if (!scene || !scene->ready() || (loader && loader->gameObject().activeSelf())) return true;
            scene->OnStart();
            started = true;
            return true;
        }
        if (!manager || manager->state() != GameState::Playing) return false;
        if (++frame == kFirstSecond) {
            before = AllocationCount();
            TraceAllocations(true);
        }
        after = AllocationCount();  // the last battle frame's, not the game's shut-down
        return fight(frame);
    });
    TraceAllocations(false);
    GameScene::unitOptions = {};
    allocsPerFrame = frame > kFirstSecond
                         ? static_cast<double>(after - before) / static_cast<double>(frame - kFirstSecond)
                         : 0;
}

void BM_SkillsRenderedFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::vector<double> frameMs;
    double allocsPerFrame = 0;
    for (auto _ : state) {
        frameMs.clear();
        frameMs.reserve(kSkillFrames);
        Clock::time_point last = Clock::now();
        SkillBattle(
            engine::AppOptions::Mode::Headless, state.range(0) != 0,
            [&](int frame) {
                const Clock::time_point now = Clock::now();
                if (frame > 1)
                    frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                return frame < kSkillFrames;
            },
            allocsPerFrame);
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frame_ms_median"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["frame_ms_p90"] = frameMs.empty() ? 0 : frameMs[frameMs.size() * 9 / 10];
    state.counters["timed_frames"] = static_cast<double>(frameMs.size());
    state.counters["allocs_per_frame"] = allocsPerFrame;
}
BENCHMARK(BM_SkillsRenderedFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// Real time over this process's CPU time for the battle frames, which a shared machine disturbs less
// than the wall clock.
void BM_SkillsSimulation(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double allocsPerFrame = 0, realTime = 0;
    int frames = 0;
    for (auto _ : state) {
        std::clock_t begin = 0;
        SkillBattle(
            engine::AppOptions::Mode::NoRender, state.range(0) != 0,
            [&](int frame) {
                if (frame == 1) begin = std::clock();
                frames = frame;
                return frame < 5 * 60;
            },
            allocsPerFrame);
        const double seconds = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
        realTime = seconds > 0 ? (frames - 1) / 60.0 / seconds : 0;
    }
    state.counters["battle_frames"] = frames;
    state.counters["x_real_time"] = realTime;
    state.counters["allocs_per_frame"] = allocsPerFrame;
}
BENCHMARK(BM_SkillsSimulation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
