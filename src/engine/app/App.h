#pragma once
// The game loop. Opens a window, or the off-screen software renderer (headless), or no renderer at
// all; then, once per frame: feed pointer input (SDL events or an input script), route it to the
// interface, run the frame (Update, routines, LateUpdate, tweens, destruction, scene loads), draw
// the world and the interface, present. Headless and no-render runs step a fixed 1/60 s as fast as
// possible, so a seed and a script repeat exactly; a window that records its session (`record`)
// steps the same fixed 1/60 s at real-time pace, so that the recording replays headless. The run
// ends on quit, after a number of frames or seconds, writing a screenshot of the last frame when
// asked. The window shows the game's icon, opens where the player left it (WindowPlacement) and
// goes full screen and back with F11 or Alt+Enter. In a developer build F1 shows the debug
// console over the game (DebugConsole).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerQueue.h"
#include "engine/input/WindowPointer.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/Renderer.h"

namespace engine {

struct AppOptions {
    enum class Mode { Window, Headless, NoRender };
    Mode mode = Mode::Window;
    int width = 540, height = 960;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::filesystem::path screenshot;
    std::optional<InputScript> inputScript;
    // Where to write the session's input as a script, with the header lines to open it with.
    std::filesystem::path record;
    std::string recordHeader;
    std::string title = "Merge Legion";
    // The window's icon: an SVG content path (Assets); none when empty.
    std::string iconSvg;
    // The stored file keeping the window's size, position and full screen between runs
    // (WindowPlacement); none when empty. With restorePlacement false the window opens at
    // width x height and is still remembered when it closes.
    std::filesystem::path placementFile;
    bool restorePlacement = true;
    // The debug console (developer builds, DebugConsole): shown from the first frame; headless, it
    // is drawn into the frames only when this is set.
    bool console = false;
};

class App {
public:
    App() = default;
    ~App();

    // False with a one-line reason when the window or renderer cannot be made.
    bool Open(const AppOptions& options, std::string& error);
    // Runs frames until Quit or the frame / time limit; returns the exit code.
    int Run();
    // One frame; false once the run should end.
    bool StepFrame();
    void Quit(int exitCode = 0);

    Renderer& renderer() { return *renderer_; }
    const AppOptions& options() const { return options_; }
    int64_t framesRun() const { return frames_; }
    int exitCode() const { return exitCode_; }
    // Called after the first frame has been drawn (measurements).
    std::function<void()> onFirstFrame;
    static App* Current() { return current_; }

private:
    bool OpenWindow(std::string& error);
    void PumpEvents();
    void Draw(bool last);
    // Headless, and in a window that records: chosen once, so a recording that stops early
    // (storage full) does not change the pace of the rest of the run.
    bool FixedStep() const { return options_.mode != AppOptions::Mode::Window || !options_.record.empty(); }
    void HoldRealTimePace();

    AppOptions options_;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    int exitCode_ = 0;
    int64_t frames_ = 0;
    double elapsed_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t loadsSeen_ = 0;  // SceneManager::Loads() when the texture cache last dropped what went unused
    uint64_t paceStart_ = 0;
    uint64_t frameCounter_ = 0;  // when the last frame began, for the console's frame time
    WindowPointer windowPointer_;
    PointerQueue windowInput_;
    InputRecorder recorder_;
    bool sdlStarted_ = false;
    std::optional<WindowPlacement> placementRead_;  // what the window opened with
    static inline App* current_ = nullptr;
};

}  // namespace engine
