// A full battle of 15 player units against 15 enemies, simulated without drawing: the cost of a
// battle frame and how many allocations a steady frame makes (operator new is counted here). Then
// the same kind of battle drawn: the real battle scene in the software renderer at 540 x 960, the
// CPU of one whole frame (update, routines, drawing, present).
#include "../tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/Game.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "engine/core/Log.h"
#include "profile/User.h"

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "units/BattleContext.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

namespace {

struct Battle {
    int alive[2] = {15, 15};
    Battle() {
        engine::Time::Reset();
        engine::Random::Seed(3);
        PhysicsLayers::Register();
        BattleContext::Reset();
        engine::SceneManager::Register("BattleBench", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("BattleBench");
        ILiveContentPoolable::InitAll();
        engine::GameObject::Create("Content").AddComponent<Vestrel::GameCore::ContentPoolable>(
            UnitTemplates::Entries({false, false}));
        GameEvent::OnCharacterDie.Add([this](CharacterSide side) { --alive[static_cast<int>(side)]; });
        // Rows 0-2 of the player's half and 3-5 of the enemy's, five columns, melee in front.
        for (int side = 0; side < 2; ++side)
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 5; ++col) {
                    const bool front = row == (side == 1 ? 2 : 0);
                    const int tier = (col + row) % 3;
                    const ItemID id = static_cast<ItemID>((front ? 1400 : 1450) + tier);
                    const float y = side == 1 ? 0.5f + row * 1.2f : 5.0f + row * 1.2f;
                    UnitTemplates::Spawn(id, {0.2f + col * 1.4f, y, 0}, static_cast<CharacterSide>(side));
                }
        GameEvent::OnStartGame.Invoke();
    }
    ~Battle() {
        ILiveContentPoolable::KillEverything();
        engine::SceneManager::UnloadAll();
        engine::Routines::Clear();
        engine::Tweens::KillAll();
        GameEvent::ClearDelegates();
    }
    bool Over() const { return alive[0] <= 0 || alive[1] <= 0; }
};

void BM_Battle15v15(benchmark::State& state) {
    long long frames = 0, battles = 0;
    for (auto _ : state) {
        Battle battle;
        int n = 0;
        while (!battle.Over() && n < 60 * 300) {
            engine::Frame::Step(1 / 60.f);
            ++n;
        }
        frames += n;
        ++battles;
    }
    state.counters["frames_per_battle"] = static_cast<double>(frames) / static_cast<double>(battles);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Battle15v15)->Unit(benchmark::kMillisecond);

// Allocations per frame over the walking and fighting frames of one battle (after the first second).
void BM_BattleAllocationsPerFrame(benchmark::State& state) {
    double perFrame = 0;
    for (auto _ : state) {
        Battle battle;
        for (int i = 0; i < 60; ++i) engine::Frame::Step(1 / 60.f);
        const long long before = AllocationCount();
        TraceAllocations(true);
        int n = 0;
        while (!battle.Over() && n < 60 * 20) {
            engine::Frame::Step(1 / 60.f);
            ++n;
        }
        TraceAllocations(false);
        perFrame = static_cast<double>(AllocationCount() - before) / std::max(n, 1);
    }
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_BattleAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// A rendered battle: the player's 15 units (melee in front) against level 10, through the splash,
// the battle scene and its Battle button, as a player gets there. After a second of fighting, the
// next frames are timed one by one; the median is the figure, as a shared machine adds outliers.
void BM_RenderedBattleFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmFrames = 60, kTimedFrames = 600;
    engine::Log::SetQuiet(true);
    DoiHinh formation;
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const int base = static_cast<int>(row == 2 ? ItemID::Danh_Gan_1 : ItemID::Danh_Xa_1);
            formation.quanIDs.push_back(static_cast<ItemID>(base + (x + row) % 3));
            formation.quanSlots.push_back({x, row});
        }
    std::vector<double> frameMs;
    double allocsPerFrame = 0;
    for (auto _ : state) {
        User::Instance().ResetForTests();
        User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle
        CommandLine options;
        options.mode = engine::AppOptions::Mode::Headless;
        options.seed = 5;
        options.dataDir = "/tmp/ml-bench-rendered-battle";
        options.frames = 100000;
        frameMs.clear();
        frameMs.reserve(kTimedFrames);
        enum class Step { Splash, Reload, Start, Fight } step = Step::Splash;
        int fought = 0;
        long long allocsBefore = 0;
        Clock::time_point last;
        Game::Run(options, "merge-legion", [&] {
            auto* scene = engine::SceneManager::FindObjectOfType<GameScene>();
            switch (step) {
                case Step::Splash:
                    if (!scene || !scene->ready()) return true;
                    User::Instance().Set(ItemID::PlayingLevel, 9);
                    User::Instance().doiHinh() = formation;
                    engine::SceneManager::LoadSceneNow("GameScene");
                    step = Step::Reload;
                    return true;
                case Step::Reload:
                    if (!scene || !scene->ready()) return true;
                    scene->OnStart();
                    step = Step::Start;
                    return true;
                case Step::Start:
                    if (!GameManager::Instance() || GameManager::Instance()->state() != GameState::Playing)
                        return true;
                    step = Step::Fight;
                    return true;
                case Step::Fight:
                    break;
            }
            if (GameManager::Instance()->state() != GameState::Playing) return false;
            const Clock::time_point now = Clock::now();
            if (++fought == kWarmFrames) {
                allocsBefore = AllocationCount();
                TraceAllocations(true);
            }
            if (fought > kWarmFrames)
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return static_cast<int>(frameMs.size()) < kTimedFrames;
        });
        TraceAllocations(false);
        allocsPerFrame = frameMs.empty() ? 0
                                         : static_cast<double>(AllocationCount() - allocsBefore) /
                                               static_cast<double>(frameMs.size());
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frame_ms_median"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["frame_ms_p90"] = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
    state.counters["timed_frames"] = static_cast<double>(sorted.size());
    state.counters["allocs_per_frame"] = allocsPerFrame;
}
BENCHMARK(BM_RenderedBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
