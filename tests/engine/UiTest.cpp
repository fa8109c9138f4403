#include <gtest/gtest.h>

#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInput.h"

using namespace engine;

namespace {
struct UiFixture : ::testing::Test {
    GameObject* canvas = nullptr;
    void SetUp() override {
        Session::Reset();
        Screen::SetFallbackSize(1080, 1920);
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
        canvas = &UiFactory::CreateCanvas("Canvas", 0);
    }
    void TearDown() override {
        Session::Reset();
        Screen::SetFallbackSize(540, 960);
    }
    // One frame of pointer input: fed, laid out, routed.
    static void Pointer(void (*action)(Vec2), Vec2 at) {
        Input::BeginFrame();
        action(at);
        Canvas::LayoutAndDraw(nullptr);
        UiInput::Process();
    }
};
}  // namespace

TEST_F(UiFixture, AnchorsAndScaleToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 2.f)
        << "540 x 960 reference on 1080 x 1920";
    auto& topRight = UiFactory::CreateElement("TopRight", *canvas, {1, 1}, {-60, -40}, {100, 50});
    auto& panel = UiFactory::CreateStretched("Panel", *canvas, 20);
    auto& half = UiFactory::CreateElement("Half", panel);
    auto* hrt = half.GetComponent<RectTransform>();
    hrt->anchorMin = {0, 0};
    hrt->anchorMax = {0.5f, 1};
    hrt->sizeDelta = {0, 0};
    Canvas::LayoutAndDraw(nullptr);
    // Centre of the top-right element: (540 - 60, 960 - 40) canvas units -> pixels, y down.
    const Vec2 c = topRight.GetComponent<RectTransform>()->ScreenCenter();
    EXPECT_NEAR(c.x, 960, 1e-3);
    EXPECT_NEAR(c.y, 80, 1e-3);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->rect().w, 500, 1e-3);
    EXPECT_NEAR(hrt->rect().w, 250, 1e-3);
    EXPECT_NEAR(hrt->ScreenCenter().x, (20 + 125) * 2, 1e-3);
}

TEST_F(UiFixture, ButtonClicksOnlyWhenPressAndReleaseLandOnIt) {
    auto& go = UiFactory::CreateElement("Button", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
    go.AddComponent<Image>();
    auto& button = go.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    const Vec2 inside{540, 960}, outside{100, 100};

    Pointer(Input::PointerDown, inside);
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(UiInput::IsPointerOverUi());
    EXPECT_LT(go.transform().localScale.x, 1.f) << "a held button shrinks";
    Pointer(Input::PointerUp, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(go.transform().localScale.x, 1.f);

    Pointer(Input::PointerDown, inside);
    Pointer(Input::PointerMove, outside);
    Pointer(Input::PointerUp, outside);
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";

    Pointer(Input::PointerDown, outside);
    EXPECT_FALSE(UiInput::IsPointerOverUi());
    Pointer(Input::PointerUp, inside);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere: no click";

    go.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Pointer(Input::PointerDown, inside);
    Pointer(Input::PointerUp, inside);
    EXPECT_EQ(clicks, 1) << "a group that blocks no presses lets them through";
}

TEST_F(UiFixture, TopmostElementTakesThePress) {
    auto& back = UiFactory::CreateElement("Back", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    back.AddComponent<Image>();
    int backClicks = 0;
    back.AddComponent<Button>().onClick.Add([&] { ++backClicks; });
    auto& overlay = UiFactory::CreateCanvas("Popup", 10);
    UiFactory::CreateStretched("Shade", overlay).AddComponent<Image>();
    Pointer(Input::PointerDown, {540, 960});
    Pointer(Input::PointerUp, {540, 960});
    EXPECT_EQ(backClicks, 0) << "a popup above the screen takes the press";
}

TEST_F(UiFixture, SliderFillsItsImage) {
    auto& bar = UiFactory::CreateElement("Bar", *canvas);
    auto& fill = UiFactory::CreateStretched("Fill", bar);
    auto& slider = bar.AddComponent<Slider>();
    auto& image = fill.AddComponent<Image>();
    slider.fillImage = &image;
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    slider.SetValue(7);
    EXPECT_FLOAT_EQ(slider.value(), 1) << "values are clamped";
}
