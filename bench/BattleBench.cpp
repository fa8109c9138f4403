// A full battle of 15 player units against 15 enemies, simulated without drawing: the cost of a
// battle frame and how many allocations a steady frame makes (operator new is counted here). Then
// the same kind of battle drawn: the real battle scene in the software renderer at 540 x 960, the
// CPU of one whole frame (update, routines, drawing, present). Each comes again as a battle of
// every special attacker (BM_BattleAllSpecials...): rockets, fans, charged shots, lasers, piercing
// shots and blasts on both sides.
#include "support/CountingAllocator.h"

#include "app/Session.h"
#include "support/Armies.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "RenderedBattle.h"

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

namespace {

struct Battle {
    int alive[2] = {15, 15};
    // `perSide` 0: the armies of SpawnArmies; otherwise a crowd of that many a side.
    explicit Battle(bool specials = false, int perSide = 0) {
        Session::Reset(3);
        PhysicsLayers::Register();
        engine::SceneManager::Register("BattleBench", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("BattleBench");
        engine::GameObject::Create("Content").AddComponent<Vestrel::GameCore::ContentPoolable>(
            UnitTemplates::Entries({false, false}));
        GameEvent::OnCharacterDie.Add([this](CharacterSide side) { --alive[static_cast<int>(side)]; });
        if (perSide > 0) {
            alive[0] = alive[1] = perSide;
            SpawnCrowd(perSide);
        } else {
            SpawnArmies(specials);
        }
        GameEvent::OnStartGame.Invoke();
    }
    ~Battle() { Session::Reset(); }
    bool Over() const { return alive[0] <= 0 || alive[1] <= 0; }
};

void SimulateBattles(benchmark::State& state, bool specials, int perSide = 0) {
    long long frames = 0, battles = 0;
    for (auto _ : state) {
        Battle battle(specials, perSide);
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

void BM_Battle15v15(benchmark::State& state) { SimulateBattles(state, false); }
BENCHMARK(BM_Battle15v15)->Unit(benchmark::kMillisecond);
void BM_BattleAllSpecialsSimulated(benchmark::State& state) { SimulateBattles(state, true); }
BENCHMARK(BM_BattleAllSpecialsSimulated)->Unit(benchmark::kMillisecond);

// How a battle's cost grows with its units: N against N on three rows a side. `us_per_frame` is
// the figure to compare across N (battles of more units last longer); its growth from 5 to 60 a
// side is the exponent of the cost in N.
void BM_BattleUnitsASide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int perSide = static_cast<int>(state.range(0));
    const Clock::time_point start = Clock::now();
    SimulateBattles(state, false, perSide);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const double frames = state.counters["frames_per_battle"] * static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = frames > 0 ? us / frames : 0;
}
BENCHMARK(BM_BattleUnitsASide)
    ->ArgName("a_side")
    ->Arg(5)
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond);

// Allocations per frame over the walking and fighting frames of one battle (after the first second).
void CountBattleAllocations(benchmark::State& state, bool specials) {
    double perFrame = 0;
    for (auto _ : state) {
        Battle battle(specials);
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

void BM_BattleAllocationsPerFrame(benchmark::State& state) { CountBattleAllocations(state, false); }
BENCHMARK(BM_BattleAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_BattleAllSpecialsAllocationsPerFrame(benchmark::State& state) { CountBattleAllocations(state, true); }
BENCHMARK(BM_BattleAllSpecialsAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// A rendered battle (see RenderedBattle.h): the player's `formation` against the level, with
// `reinforcements` added to the enemy's free slots. From the battle's second frame on, frames are
// timed one by one (the median is the figure, as a shared machine adds outliers) and every
// allocation is counted: whatever a battle can draw is made before it starts.
void RenderBattle(benchmark::State& state, std::int32_t level, const DoiHinh& formation,
                  const DoiHinh& reinforcements) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTimedFrames = 600;
    std::vector<double> frameMs;
    double allocsPerFrame = 0;
    for (auto _ : state) {
        frameMs.clear();
        frameMs.reserve(kTimedFrames);
        int fought = 0;
        long long allocsBefore = 0, allocsAfter = 0;
        Clock::time_point last;
        PlayRenderedBattle(level, formation, reinforcements, [&] {
            const Clock::time_point now = Clock::now();
            if (++fought == 1) {
                allocsBefore = AllocationCount();
                TraceAllocations(true);
            } else {
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            }
            allocsAfter = AllocationCount();  // the last timed frame's, not the game's shut-down
            last = now;
            return static_cast<int>(frameMs.size()) < kTimedFrames;
        });
        TraceAllocations(false);
        allocsPerFrame = frameMs.empty() ? 0
                                         : static_cast<double>(allocsAfter - allocsBefore) /
                                               static_cast<double>(frameMs.size());
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frame_ms_median"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["frame_ms_p90"] = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
    state.counters["timed_frames"] = static_cast<double>(sorted.size());
    state.counters["allocs_per_frame"] = allocsPerFrame;
}

// The player's 15 units of tiers one to three against level 10.
void BM_RenderedBattleFrame(benchmark::State& state) { RenderBattle(state, 9, MixedRows(), {}); }
BENCHMARK(BM_RenderedBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Every special attacker on both sides: shooters of tiers four to nine behind tier-five melee, the
// enemy's the same on its three rows of the first level's board.
void BM_BattleAllSpecialsRendered(benchmark::State& state) {
    const auto tiers = [](int x, int row) { return row == 2 || row == 3 ? 4 : 3 + (x + 5 * row) % 6; };
    RenderBattle(state, 0, Rows(0, 2, tiers), Rows(3, 3, tiers));
}
BENCHMARK(BM_BattleAllSpecialsRendered)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
