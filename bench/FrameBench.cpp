// One frame with 300 world sprites and 50 interface labels at 540 x 960: drawn in software
// (headless), and updated alone with no rendering. The sprites sway and one label counts the
// frames, so every frame differs from the one before (the compositor draws an unchanged frame
// from what it kept, which would measure nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {
std::vector<engine::Transform*> sprites;
engine::Text* counter = nullptr;

engine::Vec2 Home(int i) {
    return {static_cast<float>(i % 15) * 0.6f - 4.2f, static_cast<float>(i / 15) * 0.7f - 7};
}

// Frame `frame` of the scene: every sprite off its place by a sway of its own, the counter's text.
void Animate(int frame) {
    for (size_t i = 0; i < sprites.size(); ++i) {
        const engine::Vec2 home = Home(static_cast<int>(i));
        const float sway = 0.2f * std::sin(0.1f * static_cast<float>(frame) + static_cast<float>(i));
        sprites[i]->localPosition = {home.x + sway, home.y};
    }
    if (counter) counter->text = "Gold " + std::to_string(frame % 100);
}

void BuildScene(engine::Scene&) {
    sprites.clear();
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 8;
    const char* pictures[] = {"art/board/slot.svg", "art/board/slot_enemy.svg", "art/ui/logo.svg"};
    for (int i = 0; i < 300; ++i) {
        auto& go = engine::GameObject::Create("Sprite" + std::to_string(i));
        go.transform().localPosition = {Home(i).x, Home(i).y};
        sprites.push_back(&go.transform());
        go.AddComponent<engine::SpriteRenderer>(pictures[i % 3], engine::Vec2{1.2f, 1.2f});
    }
    auto& canvas = engine::UiFactory::CreateCanvas("Canvas", 0);
    for (int i = 0; i < 50; ++i) {
        auto& label = engine::UiFactory::CreateElement(
            "Label" + std::to_string(i), canvas, {0.5f, 0.5f},
            {static_cast<float>(i % 5) * 100 - 200, static_cast<float>(i / 5) * 80 - 400}, {100, 40});
        auto& text = label.AddComponent<engine::Text>("Gold " + std::to_string(i * 137), 22);
        text.outline = 2;
        if (i == 0) counter = &text;
    }
}

void RunFrames(benchmark::State& state, engine::AppOptions::Mode mode) {
    engine::Log::SetQuiet(true);
    engine::App app;
    engine::AppOptions options;
    options.mode = mode;
    std::string error;
    if (!app.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SceneManager::Register("Bench", BuildScene);
    engine::SceneManager::LoadSceneNow("Bench");
    // Rasterise and cache first, the counter's hundred texts too.
    int frame = 0;
    for (; frame < 100; ++frame) {
        Animate(frame);
        app.StepFrame();
    }
    for (auto _ : state) {
        Animate(frame++);
        app.StepFrame();
    }
    counter = nullptr;
    sprites.clear();
    state.counters["draws"] = app.renderer().drawCalls;
}

void BM_Frame300Sprites50LabelsSoftware(benchmark::State& state) {
    RunFrames(state, engine::AppOptions::Mode::Headless);
}
BENCHMARK(BM_Frame300Sprites50LabelsSoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Frame300Sprites50LabelsNoRender(benchmark::State& state) {
    RunFrames(state, engine::AppOptions::Mode::NoRender);
}
BENCHMARK(BM_Frame300Sprites50LabelsNoRender)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
}  // namespace
