#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/app/Frame.h"
#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/ModalDim.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInput.h"

using namespace engine;
using uitest::UiFixture;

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

TEST_F(UiFixture, APointerAtRestIsOverTheInterfaceThatIsThereWhenAsked) {
    auto& go = UiFactory::CreateElement("Panel", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
    go.AddComponent<Image>();
    const Vec2 inside{540, 960}, outside{100, 100};
    Pointer(Input::PointerMove, inside);
    EXPECT_TRUE(UiInput::IsPointerOverUi());
    go.SetActive(false);  // the panel closes under the resting pointer
    EXPECT_FALSE(UiInput::IsPointerOverUi());
    go.SetActive(true);
    Pointer(Input::PointerMove, outside);
    EXPECT_FALSE(UiInput::IsPointerOverUi());
    Pointer(Input::PointerDown, inside);
    Pointer(Input::PointerMove, outside);
    EXPECT_TRUE(UiInput::IsPointerOverUi()) << "a press that landed on the panel holds it until it ends";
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

TEST_F(UiFixture, AToggleFlipsOnClickAndTellsItsListeners) {
    auto& go = UiFactory::CreateElement("Toggle", *canvas, {0.5f, 0.5f}, {0, 0}, {120, 60});
    go.AddComponent<Image>();
    auto& toggle = go.AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.Add([&](bool on) { heard.push_back(on); });
    Pointer(Input::PointerDown, {540, 960});
    Pointer(Input::PointerUp, {540, 960});
    EXPECT_TRUE(toggle.isOn());
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    toggle.SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "changes only, and not the silent one";
}

TEST_F(UiFixture, AModalBlockTakesEveryPressOnItsSubtree) {
    auto& modal = UiFactory::CreateCanvas("Modal", 20);
    modal.AddComponent<InputBlock>();
    ModalDim::Create(modal);
    auto& panel = UiFactory::CreateElement("Panel", modal, {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel.AddComponent<Image>();
    for (Vec2 at : {Vec2{540, 960}, Vec2{40, 40}}) {  // on the panel, on the dim around it
        Pointer(Input::PointerDown, at);
        EXPECT_TRUE(UiInput::TookPress());
        EXPECT_FALSE(UiInput::HoldsButton()) << "no button was hit";
        Pointer(Input::PointerUp, at);
        EXPECT_FALSE(UiInput::TookPress()) << "the press ends with its release";
    }
    modal.SetActive(false);
    Pointer(Input::PointerDown, {540, 960});
    EXPECT_FALSE(UiInput::TookPress()) << "a hidden modal takes nothing";
}

namespace {
struct AnimatorFixture : ::testing::Test {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    void SetUp() override {
        Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
        root = &GameObject::Create("Panel");
        group = &root->AddComponent<CanvasGroup>();
        animator = &root->AddComponent<Animator>();
        using Track = AnimatorTrack;
        animator->AddState("Open").tracks = {
            Track::Fade(*group, 0.25f, 1, 0.1f), Track::Scale(root->transform(), 0.5f, 1.2f, 0.2f),
            Track::Scale(root->transform(), 1.2f, 1, 0.1f, Ease::Linear, 0.2f)};
        animator->AddState("Close").tracks = {Track::Fade(*group, 1, 0, 0.2f, Ease::Linear, 0.1f)};
    }
    void TearDown() override { Session::Reset(); }
    float scale() const { return root->transform().localScale.x; }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame::Step(1 / 60.f);
    }
};
}  // namespace

TEST_F(AnimatorFixture, PlayingPosesTheFirstInstantAndRunsOnRealTime) {
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(animator->current(), nullptr);
    ASSERT_TRUE(animator->Play("Open"));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f) << "posed before any frame";
    EXPECT_FLOAT_EQ(scale(), 0.5f) << "the later scale track waits without overriding the first";
    EXPECT_FLOAT_EQ(animator->CurrentClipLength(), 0.3f);
    Time::timeScale = 0;
    Frames(6);  // 0.1 s
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_NEAR(scale(), 0.85f, 1e-3) << "halfway through the first scale track";
    Frames(9);  // 0.25 s
    EXPECT_NEAR(scale(), 1.1f, 1e-3) << "the second track has taken over";
    Frames(30);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(animator->IsPlaying("Open"));
    EXPECT_EQ(animator->current()->name, "Open") << "a finished clip stays current, holding its pose";
}

TEST_F(AnimatorFixture, AnotherStateTakesOverAndLoopsKeepTurning) {
    animator->Play("Open");
    Frames(3);
    animator->Play("Close");
    EXPECT_FLOAT_EQ(group->alpha, 1) << "the close waits its delay at its start value";
    Frames(12);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    animator->Finish();
    EXPECT_FLOAT_EQ(group->alpha, 0);

    auto& spinner = GameObject::Create("Spinner");
    spinner.SetActive(false);
    auto& spin = spinner.AddComponent<Animator>();
    spin.AddState("Spin").tracks = {AnimatorTrack::Rotation(spinner.transform(), 0, -360, 1)};
    spin.states.back().loop = true;
    spin.playOnEnable = "Spin";
    spinner.SetActive(true);
    Frames(75);  // 1.25 s
    EXPECT_NEAR(spinner.transform().localRotation, -90, 0.5f);
    EXPECT_TRUE(spin.IsPlaying("Spin"));
}

TEST(GameObjectSiblings, TheLastSiblingDrawsLast) {
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadSceneNow("Empty");
    GameObject& parent = GameObject::Create("Parent");
    GameObject& a = GameObject::Create("A", &parent);
    GameObject& b = GameObject::Create("B", &parent);
    GameObject& c = GameObject::Create("C", &parent);
    a.SetAsLastSibling();
    c.SetAsLastSibling();
    std::vector<std::string> order;
    for (const auto& child : parent.children()) order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(b.parent(), &parent);
    SceneManager::UnloadAll();
}
