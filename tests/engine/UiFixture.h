#pragma once
// A scene with one canvas on a 1080 x 1920 screen (two pixels a canvas unit), and one frame of
// pointer input at a time: the interface tests' common ground.
#include <gtest/gtest.h>

#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInput.h"

namespace uitest {

struct UiFixture : ::testing::Test {
    engine::GameObject* canvas = nullptr;
    void SetUp() override {
        engine::Session::Reset();
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        canvas = &engine::UiFactory::CreateCanvas("Canvas", 0);
    }
    void TearDown() override {
        engine::Session::Reset();
        engine::Screen::SetFallbackSize(540, 960);
    }
    // One frame of pointer input: fed, laid out, routed.
    static void Pointer(void (*action)(engine::Vec2), engine::Vec2 at) {
        engine::Input::BeginFrame();
        action(at);
        engine::Canvas::LayoutAndDraw(nullptr);
        engine::UiInput::Process();
    }
};

}  // namespace uitest
