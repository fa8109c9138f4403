#include "engine/app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/Frame.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"

namespace engine {

App::~App() {
    recorder_.Close(frames_);
    DebugConsole::Main().Detach();  // before the renderer it draws through goes
    if (sdlStarted_ && !options_.placementFile.empty()) {
        const WindowPlacement now = static_cast<SdlRenderer&>(*renderer_).Placement();
        if (now != placementRead_) now.Save(options_.placementFile);
    }
    SceneManager::UnloadAll();
    Textures::Clear();
    if (Graphics::renderer() == renderer_.get()) Graphics::SetRenderer(nullptr);
    renderer_.reset();
    if (current_ == this) current_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool App::Open(const AppOptions& options, std::string& error) {
    options_ = options;
    switch (options.mode) {
        case AppOptions::Mode::Window:
            if (!OpenWindow(error)) error += " (try --headless)";
            break;
        case AppOptions::Mode::Headless:
            renderer_ = Renderer::CreateHeadless(options.width, options.height, error);
            break;
        case AppOptions::Mode::NoRender:
            renderer_ = Renderer::CreateNone(options.width, options.height);
            break;
    }
    if (!renderer_) return false;
    DebugConsole& console = DebugConsole::Main();
    console.SetShown(options.console);
    if (options.mode == AppOptions::Mode::Window) {
        const SdlRenderer& window = static_cast<const SdlRenderer&>(*renderer_);
        console.Attach(window.window(), window.sdlRenderer());
    } else if (options.mode == AppOptions::Mode::Headless && options.console) {
        console.AttachOffscreen(renderer_->width(), renderer_->height());
    }
    if (!options.record.empty() && !recorder_.Open(options.record, options.recordHeader, error)) return false;
    sdlStarted_ = options.mode == AppOptions::Mode::Window;
    Graphics::SetRenderer(renderer_.get());
    current_ = this;
    lastCounter_ = paceStart_ = frameCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool App::OpenWindow(std::string& error) {
    if (!options_.placementFile.empty()) {
        const std::optional<WindowPlacement> stored = WindowPlacement::Load(options_.placementFile);
        if (options_.restorePlacement) placementRead_ = stored;
    }
    std::unique_ptr<SdlRenderer> window =
        SdlRenderer::Open(options_.title, options_.width, options_.height, error, placementRead_);
    if (!window) return false;
    if (!options_.iconSvg.empty()) {
        std::string why;
        Image32 icon;
        try {
            // Window managers scale the icon down; 128 is what the largest task switchers show.
            if (SvgRasterizer::Rasterize(Assets::ReadText(options_.iconSvg), 128, 128, icon, why))
                window->SetIcon(icon);
            else
                Log::Warning("Window: " + Assets::Resolve(options_.iconSvg).string() + ": no icon: " + why);
        } catch (const AssetError& e) {
            Log::Warning(std::string("Window: no icon: ") + e.what());
        }
    }
    renderer_ = std::move(window);
    return true;
}

void App::Quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

void App::PumpEvents() {
    if (!sdlStarted_) return;
    SDL_Event e;
    const bool scripted = options_.inputScript.has_value();
    // Mouse positions come in window points, the renderer draws in pixels: HiDPI has more pixels.
    // Only a window starts SDL, and a window's renderer is SDL's.
    int pointsW = 0, pointsH = 0;
    SdlRenderer& window = static_cast<SdlRenderer&>(*renderer_);
    SDL_GetWindowSize(window.window(), &pointsW, &pointsH);
    const Vec2 points{static_cast<float>(pointsW), static_cast<float>(pointsH)};
    const Vec2 pixels{static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
    DebugConsole& console = DebugConsole::Main();
    while (SDL_PollEvent(&e)) {
        AppLifecycle::Main().OnSdlEvent(e);
        // What lands on the console (and its key) is not the game's.
        if (e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT && console.ProcessEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                Quit(0);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    window.NoteWindowChange();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 || ((e.key.keysym.sym == SDLK_RETURN ||
                                                                        e.key.keysym.sym == SDLK_KP_ENTER) &&
                                                                       (e.key.keysym.mod & KMOD_ALT)))) {
                    Log::Info(window.ToggleFullscreen() ? "Window: full screen" : "Window: windowed");
                    break;
                }
                // A held key repeats; one press closes one popup.
                if (!scripted && !e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
                    windowInput_.Push(Input::Change::Back, {});
                break;
            case SDL_MOUSEWHEEL:
                // The wheel scrolls where the mouse is; a script drives the pointer alone.
                if (!scripted)
                    Input::Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                             : e.wheel.preciseY);
                break;
            default:
                if (scripted) break;
                if (const auto change = windowPointer_.Translate(e, points, pixels))
                    windowInput_.Push(change->change, change->at);
                break;
        }
    }
    windowInput_.Drain();
}

void App::Draw(bool last) {
    Renderer& r = *renderer_;
    if (!r.drawsPixels()) {
        Canvas::LayoutAndDraw(nullptr);  // keeps hit tests working without drawing
        if (last && !options_.screenshot.empty()) {
            Log::Error(options_.screenshot.string() + ": no screenshot without drawing (use --headless)");
            exitCode_ = 1;
        }
        return;
    }
    SceneRenderer::DrawWorld(r);
    Canvas::LayoutAndDraw(&r);
    DebugConsole::Main().Draw(r);
    if (last && !options_.screenshot.empty()) {
        std::string error;
        if (!r.SavePng(options_.screenshot, error)) {
            Log::Error(error);
            exitCode_ = 1;
        }
    }
    r.Present();
}

bool App::StepFrame() {
    if (quit_) return false;
    {
        // The last frame's time, start to start, and what it allocated.
        const uint64_t now = SDL_GetPerformanceCounter();
        if (frames_ > 0)
            DebugConsole::Main().NoteFrame(static_cast<double>(now - frameCounter_) /
                                           static_cast<double>(SDL_GetPerformanceFrequency()));
        frameCounter_ = now;
    }
    Input::BeginFrame();
    float dt = 1.f / std::max(1, Time::targetFrameRate);
    if (!FixedStep()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (frames_ > 0)
            dt = static_cast<float>(static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        dt = std::clamp(dt, 0.f, 0.1f);  // a stall (window drag, breakpoint) must not jump the game
    }
    const double frameStart = elapsed_;
    elapsed_ += dt;
    const Vec2 screen{static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
    recorder_.BeginFrame(frameStart, elapsed_, screen);
    PumpEvents();
    if (options_.inputScript) options_.inputScript->Feed(elapsed_, screen);
    UiInput::Process();
    HttpClient::Main().PumpCompleted();  // answers of web requests reach the game on its own thread
    Frame::Step(dt);
    // A scene has loaded: what the scene before it drew, but not in its last frame, goes.
    if (SceneManager::Loads() != loadsSeen_) {
        loadsSeen_ = SceneManager::Loads();
        Textures::DropUnused();
    }
    ++frames_;
    const bool last = quit_ || (options_.frames && frames_ >= *options_.frames) ||
                      (options_.seconds && elapsed_ + 1e-9 >= *options_.seconds);
    Draw(last);
    Textures::EndFrame();
    if (frames_ == 1 && onFirstFrame) onFirstFrame();
    if (last) recorder_.Close(frames_);
    if (options_.mode == AppOptions::Mode::Window && FixedStep()) HoldRealTimePace();
    return !last;
}

void App::HoldRealTimePace() {
    // Fixed steps in a window: wait out what the frame left of its game time, so the game runs at
    // the speed it would without recording, whatever the display's refresh rate.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double due = elapsed_ - static_cast<double>(SDL_GetPerformanceCounter() - paceStart_) / frequency;
    if (due > 0.001) SDL_Delay(static_cast<uint32_t>(due * 1000));
}

int App::Run() {
    while (StepFrame()) {
    }
    return exitCode_;
}

}  // namespace engine
