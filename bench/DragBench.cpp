// Dragging a unit across the board through the real game loop (input script, interface, frame,
// software drawing at 540 x 960): how many frames the dragged unit trails the pointer (0: it is
// where the finger is in the frame the finger moved), what a dragging frame costs and how many heap
// allocations it makes.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "DragScript.h"
#include "app/Game.h"
#include "app/Session.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "engine/app/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PersistentData.h"
#include "engine/tween/Tweens.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"

namespace {
namespace fs = std::filesystem;

constexpr double kPress = 10.0;  // seconds into the run: the battle scene is up by then
constexpr int kMoves = 600;

// Where the new profile's melee unit (slot 2, 0) stands on the 540 x 960 screen, asked of the
// battle scene itself, loaded here on a profile of its own.
engine::Vec2 UnitOnScreen(const fs::path& folder) {
    engine::PersistentData::SetFolder(folder / "probe");
    User::Instance().ResetForTests();
    User::Instance().Init();
    PhysicsLayers::Register();
    engine::SceneManager::Register("GameScene", GameScene::Build);
    engine::SceneManager::LoadSceneNow("GameScene");
    engine::Frame::Step(1 / 60.f);
    engine::Vec2 at{};
    const GameManager* manager = GameManager::Instance();
    const auto* layout = engine::SceneManager::FindObjectOfType<LevelPrefab>();
    if (const Slot* slot = layout ? layout->FindSlot({2, 0}) : nullptr;
        slot && manager && manager->mainCamera)
        at = manager->mainCamera->WorldToScreen(slot->transform().position());
    Session::Reset();
    User::Instance().ResetForTests();
    return at;
}

fs::path WriteScript(const fs::path& folder, engine::Vec2 unit) {
    const fs::path path = folder / "drag.txt";
    WriteDragScript(path, unit, kPress, kMoves);
    return path;
}

void BM_DragFollowsThePointer(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::Log::SetQuiet(true);
    int lagFrames = 0, longestLag = 0, followed = 0;
    long long dragAllocations = 0, countedFrames = 0;
    std::vector<double> frameMs;
    for (auto _ : state) {
        const engine::test::TempFolder scratch;  // under $TMPDIR, one per run, removed after
        const fs::path& folder = scratch.Path();
        const engine::Vec2 unit = UnitOnScreen(folder);
        User::Instance().ResetForTests();
        User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait before the battle scene
        engine::Input::Reset();
        CommandLine options;
        options.mode = engine::AppOptions::Mode::Headless;
        options.seed = 5;
        options.dataDir = folder / "data";
        options.inputScript = WriteScript(folder, unit);
        options.seconds = kPress + (kMoves + 3) / 60.0;
        lagFrames = longestLag = followed = 0;
        dragAllocations = countedFrames = 0;
        long long allocationsBefore = -1;  // at the end of the last frame, while it was dragging
        int lag = 0;
        frameMs.clear();
        frameMs.reserve(kMoves + 8);
        Clock::time_point last = Clock::now();
        Game::Run(options, "merge-legion", [&] {
            const Clock::time_point now = Clock::now();
            const GameManager* manager = GameManager::Instance();
            const Slot* slot = manager ? manager->dragSlot.get() : nullptr;
            const MainCharacter* unit = slot ? slot->content() : nullptr;
            const bool dragging = manager && manager->dragging && unit && manager->mainCamera;
            // A dragging frame after a dragging one: from the end of one to the end of the next.
            if (dragging && allocationsBefore >= 0) {
                dragAllocations += AllocationCount() - allocationsBefore;
                ++countedFrames;
            }
            if (dragging) {
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                const engine::Vec3 finger =
                    manager->mainCamera->ScreenToWorld(engine::Input::mousePosition());
                const engine::Vec3 at = unit->transform().position();
                if (std::hypot(at.x - finger.x, at.y - finger.y) > 1e-3f) {
                    ++lagFrames;
                    longestLag = std::max(longestLag, ++lag);
                } else {
                    lag = 0;
                    ++followed;
                }
            }
            allocationsBefore = dragging ? AllocationCount() : -1;
            last = Clock::now();
            return true;
        });
    }
    if (followed == 0) state.SkipWithError("the drag never started");
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frames_behind_max"] = longestLag;
    state.counters["frames_behind"] = lagFrames;
    state.counters["frames_followed"] = followed;
    state.counters["drag_frame_ms_median"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["allocs_per_drag_frame"] =
        countedFrames > 0 ? static_cast<double>(dragAllocations) / static_cast<double>(countedFrames) : 0;
}
BENCHMARK(BM_DragFollowsThePointer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
