#include "engine/core/App.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"

namespace engine {

App::~App() {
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
            renderer_ = Renderer::CreateWindow(options.title, options.width, options.height, error);
            if (!renderer_) error += " (try --headless)";
            break;
        case AppOptions::Mode::Headless:
            renderer_ = Renderer::CreateHeadless(options.width, options.height, error);
            break;
        case AppOptions::Mode::NoRender:
            renderer_ = Renderer::CreateNone(options.width, options.height);
            break;
    }
    if (!renderer_) return false;
    sdlStarted_ = options.mode == AppOptions::Mode::Window;
    Graphics::SetRenderer(renderer_.get());
    current_ = this;
    lastCounter_ = SDL_GetPerformanceCounter();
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
    while (SDL_PollEvent(&e)) {
        AppLifecycle::Main().OnSdlEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                Quit(0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (!scripted && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (!scripted && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (!scripted)
                    Input::PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_KEYDOWN:
                if (!scripted &&
                    (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
                    Input::Back();
                break;
            default:
                break;
        }
    }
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
    Input::BeginFrame();
    PumpEvents();
    float dt;
    if (options_.mode == AppOptions::Mode::Window) {
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        dt = std::clamp(dt, 0.f, 0.1f);  // a stall (window drag, breakpoint) must not jump the game
        if (frames_ == 0) dt = 1.f / std::max(1, Time::targetFrameRate);
    } else {
        dt = 1.f / std::max(1, Time::targetFrameRate);
    }
    elapsed_ += dt;
    if (options_.inputScript) options_.inputScript->Feed(elapsed_);
    UiInput::Process();
    HttpClient::Main().PumpCompleted();  // answers of web requests reach the game on its own thread
    Frame::Step(dt);
    ++frames_;
    const bool last = quit_ || (options_.frames && frames_ >= *options_.frames) ||
                      (options_.seconds && elapsed_ + 1e-9 >= *options_.seconds);
    Draw(last);
    if (frames_ == 1 && onFirstFrame) onFirstFrame();
    return !last;
}

int App::Run() {
    while (StepFrame()) {
    }
    return exitCode_;
}

}  // namespace engine
