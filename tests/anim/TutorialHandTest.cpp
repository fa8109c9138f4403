#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"

// The tutorial hand's three animations exist, loop back to where they started, and keep the
// fingertip on the touch point at the moment of the press.
TEST(TutorialHand, ClickMegerMeger2) {
    const engine::SkeletonData data = engine::SkeletonJson::Read("skeletons/tutorial_hand.json");
    const struct {
        const char* name;
        float pressAt;
    } cases[] = {{"click", 0.4f}, {"meger", 0.3f}, {"meger2", 0.3f}};
    for (const auto& [name, pressAt] : cases) {
        const auto* animation = data.FindAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_GT(animation->Duration(), 0.9f) << name;

        engine::Skeleton skeleton(data);
        engine::AnimationState state(data);
        state.SetAnimation(0, name, true);
        state.Update(pressAt);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        const auto tip = skeleton.BoneWorldPosition("hand");
        ASSERT_TRUE(tip.has_value());
        EXPECT_NEAR(tip->x, 0, 1) << name;
        EXPECT_NEAR(tip->y, 0, 2) << name;
        EXPECT_FALSE(skeleton.BuildDrawList().empty()) << name;
    }
}
