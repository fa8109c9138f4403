// What an animation does to a skeleton at a given time: interpolation between keys (linear,
// stepped, bezier in the old and new export forms), rotations in both versions, slot timelines
// and draw order keys, and the setup pose before a timeline's first key.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"

namespace engine {
namespace {

SkeletonData Load(const std::string& text) {
    return SkeletonJson::Parse(nlohmann::json::parse(text), "test.json");
}

// One bone b (setup rotation 10, x 1, scaleX 2) keyed from 0 to 100 over one second by each
// animation, so a value read at time t is the setup 10 plus the curve's value.
std::string Fixture(const std::string& version) {
    return R"({"skeleton": {"spine": ")" + version + R"("},
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 10, "x": 1, "scaleX": 2}],
      "slots": [{"name": "s", "bone": "b", "attachment": "a"},
                {"name": "t", "bone": "b", "attachment": "c"}],
      "skins": [{"name": "default", "attachments": {"s": {"a": {}, "a2": {}}, "t": {"c": {}}}}],
      "animations": {
        "linear": {"bones": {"b": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}}},
        "stepped": {"bones": {"b": {"rotate": [
            {"time": 0, "value": 0, "curve": "stepped"}, {"time": 1, "value": 100}]}}},
        "ease4": {"bones": {"b": {"rotate": [
            {"time": 0, "value": 0, "curve": [0.5, 0, 0.5, 100]}, {"time": 1, "value": 100}]}}},
        "ease3": {"bones": {"b": {"rotate": [
            {"time": 0, "angle": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "angle": 100}]}}},
        "ease38": {"bones": {"b": {"rotate": [
            {"time": 0, "angle": 0, "curve": 0.5, "c3": 0.5}, {"time": 1, "angle": 100}]}}},
        "wrap": {"bones": {"b": {"rotate": [
            {"time": 0, "value": 350, "angle": 350}, {"time": 1, "value": 10, "angle": 10}]}}},
        "late": {"bones": {"b": {
            "translate": [{"time": 0.5, "x": 4, "y": 2}], "scale": [{"time": 0.5, "x": 3}]}}},
        "slots": {"slots": {"s": {
            "attachment": [{"time": 0.5, "name": "a2"}, {"time": 1, "name": null}],
            "rgba": [{"time": 0, "color": "FFFFFFFF"}, {"time": 1, "color": "00000000"}]}}},
        "fade": {"slots": {"s": {"alpha": [{"time": 0.5, "value": 1}, {"time": 1, "value": 0}]}}},
        "order": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 1}]}, {"time": 1}]}
      }})";
}

float RotationAt(const SkeletonData& data, const char* animation, float time) {
    Skeleton skeleton(data);
    data.FindAnimation(animation)->Apply(skeleton, time);
    return skeleton.GetBone(1).rotation;
}

TEST(AnimTimeline, InterpolationBetweenKeys) {
    const SkeletonData data = Load(Fixture("4.1.24"));
    struct Case {
        const char* animation;
        float time, rotation, tolerance;
    };
    const Case cases[] = {
        {"linear", 0, 10, 1e-4f},
        {"linear", 0.25f, 35, 1e-3f},
        {"linear", 1, 110, 1e-4f},
        {"linear", 3, 110, 1e-4f},  // past the last key: the last key
        {"stepped", 0.25f, 10, 0},
        {"stepped", 0.999f, 10, 0},
        {"stepped", 1, 110, 0},
        // Ease in and out: slow at both ends, half way at half time.
        {"ease4", 0.1f, 11.462f, 0.3f},
        {"ease4", 0.25f, 20.589f, 0.05f},
        {"ease4", 0.5f, 60, 0.05f},
        {"ease4", 0.75f, 99.411f, 0.05f},
        {"ease4", 1, 110, 1e-4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RotationAt(data, c.animation, c.time), c.rotation, c.tolerance)
            << c.animation << " at " << c.time;
}

TEST(AnimTimeline, OlderCurveFormsReadAsTheSameEase) {
    const SkeletonData newer = Load(Fixture("4.1.24"));
    const SkeletonData older = Load(Fixture("3.8.99"));
    for (const float time : {0.1f, 0.3f, 0.5f, 0.8f}) {
        const float expected = RotationAt(newer, "ease4", time);
        EXPECT_NEAR(RotationAt(older, "ease3", time), expected, 1e-3f) << time;
        EXPECT_NEAR(RotationAt(older, "ease38", time), expected, 1e-3f) << time;
    }
}

TEST(AnimTimeline, OlderExportsRotateTheShortWayRound) {
    // From 350 to 10: through 0 (360) before 4.0, through 180 from 4.0 on, as each editor shows it.
    const float older = RotationAt(Load(Fixture("3.8.99")), "wrap", 0.5f) - 10;
    EXPECT_NEAR(std::remainder(older, 360.f), 0, 1e-3f);
    EXPECT_NEAR(RotationAt(Load(Fixture("4.1.24")), "wrap", 0.5f) - 10, 180, 1e-3f);
}

TEST(AnimTimeline, BeforeTheFirstKeyTheSetupPoseHolds) {
    const SkeletonData data = Load(Fixture("4.1.24"));
    Skeleton skeleton(data);
    const Animation& late = *data.FindAnimation("late");
    Bone& bone = skeleton.GetBone(1);
    late.Apply(skeleton, 0.75f);
    EXPECT_FLOAT_EQ(bone.x, 5);  // setup 1 + 4
    EXPECT_FLOAT_EQ(bone.y, 2);
    EXPECT_FLOAT_EQ(bone.scaleX, 6);  // setup 2 x 3: scale keys multiply
    EXPECT_FLOAT_EQ(bone.scaleY, 1);  // y left at its default of 1
    late.Apply(skeleton, 0.25f);
    EXPECT_FLOAT_EQ(bone.x, 1);
    EXPECT_FLOAT_EQ(bone.y, 0);
    EXPECT_FLOAT_EQ(bone.scaleX, 2);
}

TEST(AnimTimeline, SlotAttachmentAndColourKeys) {
    const SkeletonData data = Load(Fixture("4.1.24"));
    Skeleton skeleton(data);
    const Animation& slots = *data.FindAnimation("slots");
    const Slot& slot = skeleton.GetSlot(0);
    const struct {
        float time;
        const char* picture;  // nullptr: the slot is empty
        float channel;
    } cases[] = {
        {0.25f, "a", 0.75f}, {0.5f, "a2", 0.5f}, {0.99f, "a2", 0.01f}, {1, nullptr, 0}, {0.1f, "a", 0.9f}};
    for (const auto& c : cases) {
        slots.Apply(skeleton, c.time);
        if (c.picture) {
            ASSERT_GE(slot.attachment, 0) << c.time;
            EXPECT_EQ(data.Attachments()[slot.attachment].picture, c.picture) << c.time;
        } else {
            EXPECT_EQ(slot.attachment, -1) << c.time;
        }
        EXPECT_NEAR(slot.color.r, c.channel, 1e-4f) << c.time;
        EXPECT_NEAR(slot.color.a, c.channel, 1e-4f) << c.time;
    }

    const Animation& fade = *data.FindAnimation("fade");
    skeleton.GetSlot(0).color = {0.2f, 0.2f, 0.2f, 0.2f};
    fade.Apply(skeleton, 0.75f);
    EXPECT_NEAR(slot.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(slot.color.r, 0.2f) << "an alpha timeline leaves the other channels alone";
}

TEST(AnimTimeline, DrawOrderKeys) {
    const SkeletonData data = Load(Fixture("4.1.24"));
    Skeleton skeleton(data);
    const Animation& order = *data.FindAnimation("order");
    const struct {
        float time;
        std::vector<int> drawOrder;
    } cases[] = {{0.25f, {0, 1}}, {0.5f, {1, 0}}, {0.75f, {1, 0}}, {1, {0, 1}}};
    for (const auto& c : cases) {
        order.Apply(skeleton, c.time);
        EXPECT_EQ(skeleton.DrawOrder(), c.drawOrder) << c.time;
    }
}

TEST(AnimTimeline, DrawOrderFromOffsetsKeepsUnmovedSlotsInOrder) {
    std::vector<int> order, scratch;
    const std::pair<int, int> lastToFront[] = {{4, -4}};
    ASSERT_TRUE(Skeleton::DrawOrderFromOffsets(lastToFront, 5, order, scratch));
    EXPECT_EQ(order, (std::vector<int>{4, 0, 1, 2, 3}));
    const std::pair<int, int> swapEnds[] = {{0, 3}, {3, -3}};
    ASSERT_TRUE(Skeleton::DrawOrderFromOffsets(swapEnds, 4, order, scratch));
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 0}));
    const std::pair<int, int> collide[] = {{0, 1}, {2, -1}};
    EXPECT_FALSE(Skeleton::DrawOrderFromOffsets(collide, 3, order, scratch));
    const std::pair<int, int> offTheEnd[] = {{2, 1}};
    EXPECT_FALSE(Skeleton::DrawOrderFromOffsets(offTheEnd, 3, order, scratch));
}

}  // namespace
}  // namespace engine
