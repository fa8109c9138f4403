// The highlighted button of the hero screens: its skeleton, its on and off objects and its
// interactable flag follow one switch.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFactory.h"
#include "ui/AnimButton.h"

// Walks one button through three states: not interactable without an off animation, interactable,
// and highlight off with an off animation. The order matters, as each step starts from what the
// previous one left behind.
TEST(AnimButtonTest, HighlightSwitchesTheSkeletonAndTheObjects) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Empty");
    engine::GameObject& canvas = engine::UiFactory::CreateCanvas("Canvas", 0);
    engine::GameObject& object = engine::UiFactory::CreateElement("Upgrade", canvas);
    auto& button = object.AddComponent<AnimButton>();
    engine::GameObject& on = engine::UiFactory::CreateElement("On", object);
    engine::GameObject& off = engine::UiFactory::CreateElement("Off", object);
    engine::GameObject& glow = engine::UiFactory::CreateElement("Glow", object);
    auto& skeleton = glow.AddComponent<engine::SkeletonGraphic>("skeletons/Danh_Gan_1_ui.json");
    button.anim = &skeleton;
    button.onAnim = "victory_1";
    button.onObj = &on;
    button.offObj = &off;

    // offAnim has not been set yet, so this step covers the case where the track must end up empty
    // and the glow object hidden.
    button.SetInteractable(false);
    EXPECT_FALSE(button.Interactable());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    EXPECT_FALSE(glow.activeSelf()) << "the skeleton hides with an off object to stand in";
    EXPECT_EQ(skeleton.instance.state.Current(0), nullptr) << "no off animation: the track is cleared";

    // A faded alpha of 0.3 is set first, so the later check for 1 proves that the switch restored
    // it.
    skeleton.color = engine::Color(1, 1, 1, 0.3f);
    button.SetInteractable(true);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    EXPECT_TRUE(glow.activeSelf());
    ASSERT_NE(skeleton.instance.state.Current(0), nullptr);
    EXPECT_TRUE(skeleton.instance.state.Current(0)->loop);
    EXPECT_EQ(skeleton.color.a, 1) << "full colour while highlighted";

    button.offAnim = "idle_1";
    // Only the highlight changes here; the flag is still true from the SetInteractable call above,
    // which the last check relies on.
    button.SetHighlight(false);
    ASSERT_NE(skeleton.instance.state.Current(0), nullptr);
    EXPECT_FALSE(skeleton.instance.state.Current(0)->loop) << "the off animation plays once";
    EXPECT_TRUE(button.Interactable()) << "a highlight alone leaves the flag";
    engine::SceneManager::UnloadAll();
}
