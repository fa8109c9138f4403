// A steady frame of every screen the player sees, drawn in software at 540 x 960 through the real
// game loop: a battle, the battle screen waiting for the player with its HUD, a unit dragged round
// the board, the spin with coins flying to the gold counter, and each popup opening and animating
// over the battle screen. Each benchmark times its frames one by one (the CPU of the whole frame:
// input, update, routines, drawing; median and 90th percentile, as a shared machine adds outliers)
// and counts the allocations of its steady frames, which should be none. Frames that are not steady
// by their nature (a popup's opening frame, a flight of coins starting, or closing and saving the
// profile) are counted apart (apart_allocs_per_frame), and the frames in which a coin lands and the
// gold counter shows its new value on their own (landing_allocs_per_frame, which should be none too).
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "../tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DragScript.h"
#include "RenderedBattle.h"
#include "SideBySide.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "battle/BaseScene.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Loader.h"
#include "core/PopupDoor.h"
#include "data/CharacterDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "profile/User.h"
#include "ui/FxClaimItem.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"
#include "ui/PopupSpin.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTimedFrames = 600;

// Times the frames between calls of the game's per-frame callback. Call Ended first thing in the
// callback (the frame that just ended is counted if it is timed) and Started last (the callback's
// own work is then no frame's).
class FrameMeter {
public:
    enum class Kind { Steady, Apart, Landing };
    void Ended(bool timed, Kind kind = Kind::Steady) {
        const Clock::time_point now = Clock::now();
        const long long allocs = AllocationCount();
        if (!running_ || !timed) return;
        ms_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        const auto k = static_cast<size_t>(kind);
        allocs_[k] += allocs - allocsMark_;
        ++frames_[k];
    }
    void Started() {
        if (!running_) {
            ms_.reserve(kTimedFrames + 1);
            TraceAllocations(true);
        }
        running_ = true;
        allocsMark_ = AllocationCount();
        last_ = Clock::now();
    }
    size_t timed() const { return ms_.size(); }
    void Report(benchmark::State& state) {
        TraceAllocations(false);
        std::sort(ms_.begin(), ms_.end());
        auto per = [](long long allocs, long long frames) {
            return frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
        };
        state.counters["frame_ms_median"] = ms_.empty() ? 0 : ms_[ms_.size() / 2];
        state.counters["frame_ms_p90"] = ms_.empty() ? 0 : ms_[ms_.size() * 9 / 10];
        state.counters["timed_frames"] = static_cast<double>(ms_.size());
        const char* names[] = {"steady_allocs_per_frame", "apart_allocs_per_frame",
                               "landing_allocs_per_frame"};
        for (size_t k = 0; k < 3; ++k)
            if (k != static_cast<size_t>(Kind::Landing) || frames_[k] > 0)
                state.counters[names[k]] = per(allocs_[k], frames_[k]);
        if (ms_.empty()) state.SkipWithError("no frame was timed");
    }

private:
    std::vector<double> ms_;
    bool running_ = false;
    long long allocsMark_ = 0, allocs_[3] = {}, frames_[3] = {};
    Clock::time_point last_;
};

CommandLine Headless(const char* folder) {
    engine::Log::SetQuiet(true);
    User::Instance().ResetForTests();
    User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle scene
    engine::Input::Reset();
    CommandLine options;
    options.mode = engine::AppOptions::Mode::Headless;
    options.seed = 5;
    options.dataDir = fs::temp_directory_path() / folder;
    fs::remove_all(options.dataDir);
    options.frames = 100000;
    return options;
}

// The battle screen is the player's once it is ready and its loading cover has gone.
bool BoardWaiting() {
    const GameScene* scene = GameScene::main();
    const Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance();
    return scene && scene->ready() && !(loader && loader->gameObject().activeSelf());
}

// Runs the game to the waiting battle screen, then calls `screen(frame)` after every frame from 0
// on until it returns false.
template <class Screen>
void RunFromBoard(const CommandLine& options, Screen&& screen) {
    int frame = -1;
    Game::Run(options, "merge-legion", [&] {
        if (frame < 0 && !BoardWaiting()) return true;
        return screen(++frame);
    });
}

// The player's 15 units of tiers one to three against level 10, from the battle's second second.
void BM_ScreenBattle(benchmark::State& state) {
    FrameMeter meter;
    for (auto _ : state) {
        int fought = 0;
        PlayRenderedBattle(9, MixedRows(), {}, [&] {
            meter.Ended(fought > 60);
            if (++fought == 60) meter.Started();
            if (fought > 60) meter.Started();
            return meter.timed() < kTimedFrames;
        });
    }
    meter.Report(state);
}
BENCHMARK(BM_ScreenBattle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The battle screen waiting for the player: board, idle units, buy and Battle buttons, the HUD.
void BM_ScreenBoardIdle(benchmark::State& state) {
    FrameMeter meter;
    for (auto _ : state) {
        RunFromBoard(Headless("ml-bench-screen-idle"), [&](int frame) {
            meter.Ended(frame > 120);
            if (frame >= 120) meter.Started();
            return meter.timed() < kTimedFrames;
        });
    }
    meter.Report(state);
}
BENCHMARK(BM_ScreenBoardIdle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A unit of the new profile's board (slot 2, 0) pressed and dragged round a loop over the player's
// half, one move a frame to a new point; the frames of the drag itself are timed.
void BM_ScreenDrag(benchmark::State& state) {
    constexpr int kMoves = kTimedFrames + 60;
    FrameMeter meter;
    for (auto _ : state) {
        // Where the unit stands and when the board is first the player's, asked of a first run:
        // the fixed step and the seed make the second one the same up to there.
        engine::Vec2 unit{};
        int readyFrame = 0;
        {
            int frames = 0;
            Game::Run(Headless("ml-bench-screen-drag"), "merge-legion", [&] {
                ++frames;
                if (!BoardWaiting()) return true;
                const GameManager* manager = GameManager::Instance();
                const auto* layout = engine::SceneManager::FindObjectOfType<LevelPrefab>();
                if (const Slot* slot = layout ? layout->FindSlot({2, 0}) : nullptr;
                    slot && manager && manager->mainCamera)
                    unit = manager->mainCamera->WorldToScreen(slot->transform().position());
                readyFrame = frames;
                return false;
            });
        }
        CommandLine options = Headless("ml-bench-screen-drag");
        const fs::path script = options.dataDir.parent_path() / "ml-bench-screen-drag.txt";
        WriteDragScript(script, unit, (readyFrame + 30) / 60.0, kMoves);
        options.inputScript = script;
        int dragFrames = 0;
        Game::Run(options, "merge-legion", [&] {
            const GameManager* manager = GameManager::Instance();
            const bool dragging = manager && manager->dragging;
            dragFrames = dragging ? dragFrames + 1 : 0;
            meter.Ended(dragFrames > 30);  // past the pick-up
            if (dragFrames >= 30) meter.Started();
            return meter.timed() < kTimedFrames && !(dragFrames == 0 && meter.timed() > 0);
        });
        fs::remove(script);
    }
    meter.Report(state);
}
BENCHMARK(BM_ScreenDrag)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The spin after a battle over the swept board, a flight of ten coins to the gold counter leaving
// every two seconds. The frames in which a flight starts or closes (and saves the profile once) are
// counted apart, those in which a coin lands (paying into memory, the counter showing its new
// value) on their own.
void BM_ScreenSpinWithCoins(benchmark::State& state) {
    constexpr int kWarmFrames = 240, kFlightEvery = 120;
    FrameMeter meter;
    for (auto _ : state) {
        PopupSpin* spin = nullptr;
        int landed = 0, landedBefore = 0;
        bool flightStarted = false, flightClosed = false;
        RunFromBoard(Headless("ml-bench-screen-spin"), [&](int frame) {
            if (frame == 0) {
                // As the board controller does 3.5 s after the battle: the board swept, then the spin.
                Korvel::Core::BaseScene::Instance()->CleanUp();
                PopupDoor::Open(SpinRequest{.isWin = true, .reward = 1300});
                spin = dynamic_cast<PopupSpin*>(
                    Korvel::Core::PopupManager::Instance()->GetPopup(PopupID::PopupSpin));
                return spin != nullptr;
            }
            meter.Ended(frame > kWarmFrames, flightStarted || flightClosed ? FrameMeter::Kind::Apart
                                             : landed != landedBefore      ? FrameMeter::Kind::Landing
                                                                           : FrameMeter::Kind::Steady);
            flightStarted = flightClosed = false;
            landedBefore = landed;
            if (frame % kFlightEvery == 0) {
                FxClaimItem::Instance()->ItemMove(
                    ItemID::Gold, 10, FxClaimItem::ScreenPoint(*spin->iconGold.get()),
                    FxClaimItem::GoldCounterPoint(), 0,
                    [&landed] {
                        ++landed;
                        FxClaimItem::AddGold(50);
                    },
                    {}, [&flightClosed] { flightClosed = true; });
                flightStarted = true;
            }
            if (frame >= kWarmFrames) meter.Started();
            return meter.timed() < kTimedFrames && spin->shown();
        });
    }
    meter.Report(state);
}
BENCHMARK(BM_ScreenSpinWithCoins)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Each popup the game opens, over the waiting battle screen: opened, left to animate for two
// seconds, closed, and opened again; the first four openings (which build it and rasterise its art,
// a reward's hero growing in with each variant of its cheer it may play) are not timed. The opening
// frames themselves are counted apart.
void OpenOverBoard(PopupID id) {
    switch (id) {
        case PopupID::PopupNewCharacter:
            return PopupDoor::Open(NewCharacterRequest{ItemID::Danh_Xa_1});
        case PopupID::PopupInAppBuyUnit:
            return PopupDoor::Open(
                InAppBuyUnitRequest{CharacterDataManager::Instance().Get(ItemID::Danh_Gan_1)});
        case PopupID::PopupNotice:
            return PopupDoor::Notice("RETRY", "Video Ads not available");
        case PopupID::PopupComingSoon:
            return PopupDoor::Open(PopupID::PopupShop);  // the shop arrives later
        case PopupID::PopupSetting:
            return PopupDoor::Open(PopupID::PopupSetting);
        case PopupID::PopupLoading:
            return PopupDoor::Open(PopupID::PopupLoading);
        case PopupID::PopupConQua:
            return PopupDoor::Open(PopupID::PopupConQua);
        case PopupID::PopupBonusLevel:
            return PopupDoor::Open(PopupID::PopupBonusLevel);
        case PopupID::PopupNewMap:
            return PopupDoor::Open(PopupID::PopupNewMap);
        default:
            return;
    }
}

void BM_ScreenPopup(benchmark::State& state) {
    constexpr int kShownFrames = 120, kWarmRounds = 4;
    const auto id = static_cast<PopupID>(state.range(0));
    state.SetLabel(std::string(ToString(id)));
    FrameMeter meter;
    for (auto _ : state) {
        RunFromBoard(Headless("ml-bench-screen-popup"), [&](int frame) {
            const int round = frame / kShownFrames, at = frame % kShownFrames;
            meter.Ended(round >= kWarmRounds, at == 1 ? FrameMeter::Kind::Apart : FrameMeter::Kind::Steady);
            auto* manager = Korvel::Core::PopupManager::Instance();
            // Opened in the frame that follows, as a button does it.
            if (round >= kWarmRounds || (round == kWarmRounds - 1 && at == kShownFrames - 1)) meter.Started();
            if (at == 0) {
                manager->DisableAllPopup();
                OpenOverBoard(id);
            }
            const Korvel::Core::Popup* popup = manager->GetPopup(id);
            return meter.timed() < kTimedFrames && popup && (at == 0 || popup->shown());
        });
    }
    meter.Report(state);
}
BENCHMARK(BM_ScreenPopup)
    ->Arg(static_cast<int>(PopupID::PopupSetting))
    ->Arg(static_cast<int>(PopupID::PopupNotice))
    ->Arg(static_cast<int>(PopupID::PopupLoading))
    ->Arg(static_cast<int>(PopupID::PopupComingSoon))
    ->Arg(static_cast<int>(PopupID::PopupNewCharacter))
    ->Arg(static_cast<int>(PopupID::PopupConQua))
    ->Arg(static_cast<int>(PopupID::PopupBonusLevel))
    ->Arg(static_cast<int>(PopupID::PopupInAppBuyUnit))
    ->Arg(static_cast<int>(PopupID::PopupNewMap))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// Launch to the first drawn frame, headless, beside the least an SDL2 program does (start its event
// system and stop): both run as child processes, one after the other in every iteration. The game
// is the one built beside this program, on a data folder of its own that the first launch fills, as
// a player's is.
int RunChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_LaunchVsMinimalSdl(benchmark::State& state) {
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path data = fs::temp_directory_path() / "ml-bench-launch";
    const std::vector<std::string> game = {
        (here / "merge-legion").string(), "--headless", "--frames", "1", "--data-dir", data.string()};
    const std::vector<std::string> minimal = {(here / "ml-minimal-sdl").string()};
    fs::remove_all(data);
    int failures = 0;
    RunSideBySide(
        state, "sdl", "ms", 1e3, [&] { failures += RunChild(game) != 0; },
        [&] { failures += RunChild(minimal) != 0; });
    fs::remove_all(data);
    if (failures) state.SkipWithError("a launch failed");
}
BENCHMARK(BM_LaunchVsMinimalSdl)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
