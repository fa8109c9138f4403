// The frame loop's fixed costs: 10,000 live routines advanced once, and one hub event raised to
// 100 listeners.
#include <benchmark/benchmark.h>

#include "core/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
struct Host : engine::Component {};

engine::Routine Forever(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::Wait::NextFrame();
    }
}

void BM_TenThousandRoutinesOneFrame(benchmark::State& state) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Empty");
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
        for (int k = 0; k < 100; ++k) host.StartCoroutine(Forever(counter));
    }
    for (auto _ : state) {
        engine::Time::Advance(1 / 60.f);
        engine::Routines::Tick();
    }
    engine::SceneManager::UnloadAll();
    engine::Routines::Clear();
    state.counters["routines"] = 10000;
}
BENCHMARK(BM_TenThousandRoutinesOneFrame)->Unit(benchmark::kMicrosecond);

void BM_HubEventHundredListeners(benchmark::State& state) {
    GameEvent::ClearDelegates();
    int heard = 0;
    for (int i = 0; i < 100; ++i) GameEvent::OnGameStateChanged.Add([&](GameState) { ++heard; });
    for (auto _ : state) GameEvent::OnGameStateChanged.Invoke(GameState::Playing);
    benchmark::DoNotOptimize(heard);
    GameEvent::ClearDelegates();
}
BENCHMARK(BM_HubEventHundredListeners);
}  // namespace
