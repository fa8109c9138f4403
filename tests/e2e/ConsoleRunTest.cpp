// The debug console in the real window (under a virtual X server, ctest's window-console): the
// game opens with --console, the console draws over the game (its title bar is in the last frame's
// pixels), F1 hides and shows it, and a press on it does not reach the game. Skipped without a
// display; a player's build has no console to draw. Headless, the built game draws it into its
// frames only when --console asks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScriptedRun.h"
#include "app/Game.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
}

// The top left of the console's focused title bar: ImGui's dark theme blue.
bool TitleBarAt(const engine::Image32& picture, int x, int y) {
    if (x >= picture.width || y >= picture.height) return false;
    const uint8_t* p = picture.rgba.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
    return std::abs(p[0] - 41) <= 12 && std::abs(p[1] - 74) <= 12 && std::abs(p[2] - 122) <= 12;
}

// The console reads where the pointer is from the display, so the pointer itself is moved.
void MovePointer(int x, int y) {
    engine::App* app = engine::App::Current();
    if (app) SDL_WarpMouseInWindow(static_cast<engine::SdlRenderer&>(app->renderer()).window(), x, y);
}

}  // namespace

TEST(ConsoleWindow, DrawsOverTheGameAndF1HidesAndShowsIt) {
#if !ML_DEVELOPER
    GTEST_SKIP() << "a player's build has no console";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / ("ml-console-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "none.txt") << "";
    CommandLine options = ScriptedRun(dir, "none.txt", 0);
    options.seconds.reset();
    options.mode = engine::AppOptions::Mode::Window;
    options.windowGiven = true;
    options.console = true;
    options.frames = 90;
    options.screenshot = dir / "console.png";

    engine::DebugConsole& console = engine::DebugConsole::Main();
    std::vector<bool> shown;
    bool gameSawPress = false;
    int frame = 0;
    const int code = Game::Run(options, "merge-legion", [&] {
        ++frame;
        shown.push_back(console.shown());
        if (frame == 30 || frame == 60) PushKey(SDLK_F1);
        // A press on the console's window, after the pointer came over it.
        if (frame == 68) MovePointer(100, 60);
        if (frame == 72) PushButton(SDL_MOUSEBUTTONDOWN, 100, 60);
        if (frame >= 72 && frame <= 74) gameSawPress |= engine::Input::GetMouseButton();
        if (frame == 75) PushButton(SDL_MOUSEBUTTONUP, 100, 60);
        return true;
    });
    engine::SceneManager::UnloadAll();
    engine::Log::SetQuiet(false);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(shown.size(), 89u);  // not called after the last frame
    EXPECT_TRUE(shown[0]) << "--console shows it from the first frame";
    EXPECT_FALSE(shown[45]) << "F1 hid it";
    EXPECT_TRUE(shown[88]) << "F1 showed it again";
    EXPECT_NE(console.Find("WinGame"), nullptr) << "the game's options are registered";
    EXPECT_FALSE(gameSawPress) << "a press on the console is the console's";

    // The console's window stands at the top left; its focused title bar is ImGui's dark theme blue.
    engine::Image32 picture;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(options.screenshot, picture, error)) << error;
    EXPECT_TRUE(TitleBarAt(picture, 300, 14));
    fs::remove_all(dir);
}

TEST(ConsoleHeadless, DrawnIntoTheFramesOnlyWhenAsked) {
#if !ML_DEVELOPER
    GTEST_SKIP() << "a player's build has no console";
#endif
    const ScratchFolder scratch{"ml-e2e-console"};
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "--console" : "without --console");
        const fs::path shot = scratch.path / (asked ? "asked.png" : "plain.png");
        const RunResult run =
            RunGame(std::string("--headless --no-tutorial --seed 2 --seconds 2 --data-dir ") +
                    (scratch.path / (asked ? "a" : "b")).string() + " --screenshot " + shot.string() +
                    (asked ? " --console" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        engine::Image32 picture;
        std::string error;
        ASSERT_TRUE(engine::ReadPng(shot, picture, error)) << error;
        EXPECT_EQ(TitleBarAt(picture, 300, 14), asked);
    }
}
