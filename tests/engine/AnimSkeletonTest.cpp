// Posing and drawing: world transforms down a bone chain, the skeleton's own placement and flip,
// the draw list's geometry and colours, skins and attachments.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// root at (10, 0) turned 90 degrees; arm 5 along it, turned back and doubled; hand 3 along the arm.
// In the world: arm at (10, 5) unrotated with scale 2, hand at (16, 5).
constexpr const char* kChain = R"({
  "skeleton": {"spine": "4.1.24"},
  "bones": [
    {"name": "root", "x": 10, "rotation": 90},
    {"name": "arm", "parent": "root", "x": 5, "rotation": -90, "scaleX": 2, "scaleY": 2},
    {"name": "hand", "parent": "arm", "x": 3}
  ],
  "slots": [
    {"name": "body", "bone": "arm", "attachment": "body", "color": "FFFFFF80"},
    {"name": "weapon", "bone": "hand", "attachment": "sword"},
    {"name": "hat", "bone": "hand", "attachment": "hat"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"width": 4, "height": 2, "color": "FF0000FF"}},
      "weapon": {"sword": {"path": "weapons/sword", "width": 2, "height": 6, "rotation": 90}}
    }},
    {"name": "red", "attachments": {
      "body": {"body": {"name": "red_body", "width": 4, "height": 2}},
      "hat": {"hat": {"path": "hats/red"}}
    }}
  ]
})";

class AnimSkeleton : public ::testing::Test {
protected:
    SkeletonData data = SkeletonJson::Parse(nlohmann::json::parse(kChain), "chain.json");
    Skeleton skeleton{data};

    const RegionDraw* Drawn(std::string_view slot) {
        for (const RegionDraw& draw : skeleton.BuildDrawList())
            if (data.Slots()[draw.slot].name == slot) return &draw;
        return nullptr;
    }
    std::string Picture(std::string_view slot) {
        const RegionDraw* draw = Drawn(slot);
        return draw ? std::string(draw->picture) : "(nothing)";
    }
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(AnimSkeleton, ChainWorldTransformsFollowPlacementAndFlip) {
    struct Case {
        float x, y, scaleX, scaleY;
        Vec2 arm, hand;
    };
    const Case cases[] = {
        {0, 0, 1, 1, {10, 5}, {16, 5}},
        {100, 50, 1, 1, {110, 55}, {116, 55}},
        {100, 50, -1, 1, {90, 55}, {84, 55}},  // facing left mirrors about the skeleton's x
        {0, 0, 0.5f, 0.5f, {5, 2.5f}, {8, 2.5f}},
    };
    for (const Case& c : cases) {
        skeleton.x = c.x, skeleton.y = c.y, skeleton.scaleX = c.scaleX, skeleton.scaleY = c.scaleY;
        skeleton.UpdateWorldTransform();
        ExpectNear(*skeleton.BoneWorldPosition("arm"), c.arm, "arm");
        ExpectNear(*skeleton.BoneWorldPosition("hand"), c.hand, "hand");
        // The hand inherits the arm's doubling and no net rotation.
        const Affine2D& hand = skeleton.GetBone(skeleton.FindBone("hand")).world;
        EXPECT_NEAR(hand.a, 2 * c.scaleX, 1e-4f);
        EXPECT_NEAR(hand.d, 2 * c.scaleY, 1e-4f);
        EXPECT_NEAR(hand.b, 0, 1e-4f);
        EXPECT_NEAR(hand.c, 0, 1e-4f);
    }
    EXPECT_FALSE(skeleton.BoneWorldPosition("belly").has_value());
}

TEST_F(AnimSkeleton, PosedBonesMoveTheirChildren) {
    skeleton.GetBone(skeleton.FindBone("arm")).rotation = 0;  // arm now points up the root's x (world up)
    skeleton.UpdateWorldTransform();
    ExpectNear(*skeleton.BoneWorldPosition("hand"), {10, 11}, "hand");
}

TEST_F(AnimSkeleton, DrawListMapsTheUnitSquareOntoEachPicture) {
    const RegionDraw* body = Drawn("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->picture, "body");
    // 4 x 2 centred on the arm, scaled by 2.
    ExpectNear(body->world.Apply({0, 0}), {6, 3}, "body bottom-left");
    ExpectNear(body->world.Apply({1, 1}), {14, 7}, "body top-right");

    const RegionDraw* sword = Drawn("weapon");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->picture, "weapons/sword");
    // 2 x 6 turned a quarter on the hand: its bottom edge runs upward on the right.
    ExpectNear(sword->world.Apply({0, 0}), {22, 3}, "sword bottom-left");
    ExpectNear(sword->world.Apply({1, 0}), {22, 7}, "sword bottom-right");
    ExpectNear(sword->world.Apply({0, 1}), {10, 3}, "sword top-left");
}

TEST_F(AnimSkeleton, DrawColourIsSkeletonTimesSlotTimesAttachment) {
    skeleton.color = {0.5f, 1, 1, 1};
    ASSERT_NE(Drawn("body"), nullptr);
    const Color body = Drawn("body")->color;
    EXPECT_FLOAT_EQ(body.r, 0.5f);
    EXPECT_FLOAT_EQ(body.g, 0);
    EXPECT_NEAR(body.a, 128 / 255.f, 1e-6f);

    skeleton.GetSlot(skeleton.FindSlot("body")).color.a = 0;  // faded out: nothing to draw
    EXPECT_EQ(Drawn("body"), nullptr);
    EXPECT_NE(Drawn("weapon"), nullptr);
}

TEST_F(AnimSkeleton, DrawListFollowsDrawOrderAndReusesItsStorage) {
    const auto& list = skeleton.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);  // the hat is in no skin yet
    EXPECT_EQ(list[0].picture, "body");
    EXPECT_EQ(list[1].picture, "weapons/sword");
    const std::pair<int, int> weaponFirst[] = {{1, -1}};
    skeleton.SetDrawOrder(weaponFirst);
    const RegionDraw* storage = list.data();
    skeleton.BuildDrawList();
    EXPECT_EQ(list[0].picture, "weapons/sword");
    EXPECT_EQ(list.data(), storage);
    ASSERT_TRUE(skeleton.SetSkin("red"));
    skeleton.BuildDrawList();
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.data(), storage) << "room for every slot is kept from the start";
}

TEST_F(AnimSkeleton, SkinsChangeWhatTheSameSlotsShow) {
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(Picture("body"), "red_body");
    EXPECT_EQ(Picture("weapon"), "weapons/sword") << "not in the skin: the default skin's";
    EXPECT_EQ(Picture("hat"), "hats/red") << "a setup attachment only this skin holds";
    ASSERT_NE(Drawn("body"), nullptr);
    EXPECT_FLOAT_EQ(Drawn("body")->color.g, 1) << "the red skin's body has no tint of its own";

    ASSERT_TRUE(skeleton.SetSkin(""));
    EXPECT_EQ(Picture("body"), "body");
    EXPECT_EQ(Picture("hat"), "(nothing)");

    Log::SetCapture(true);
    Log::ClearCaptured();
    skeleton.SetSkin("red");
    EXPECT_FALSE(skeleton.SetSkin("blue"));
    EXPECT_TRUE(Log::Contains("chain.json: skin \"blue\" not found"));
    EXPECT_EQ(skeleton.CurrentSkin()->Name(), "red") << "an unknown skin changes nothing";
    Log::SetCapture(false);
}

TEST_F(AnimSkeleton, SetAttachmentChecksTheSlotAndTheSkins) {
    EXPECT_TRUE(skeleton.SetAttachment("weapon", ""));
    EXPECT_EQ(Drawn("weapon"), nullptr);
    EXPECT_TRUE(skeleton.SetAttachment("weapon", "sword"));
    EXPECT_NE(Drawn("weapon"), nullptr);

    Log::SetCapture(true);
    EXPECT_FALSE(skeleton.SetAttachment("weapon", "body")) << "body exists, but not for this slot";
    EXPECT_FALSE(skeleton.SetAttachment("hat", "hat")) << "only the red skin holds it";
    EXPECT_FALSE(skeleton.SetAttachment("shield", "sword"));
    Log::SetCapture(false);
    EXPECT_NE(Drawn("weapon"), nullptr) << "a refused change leaves the slot as it was";

    skeleton.SetAttachment("weapon", "");
    skeleton.SetToSetupPose();
    EXPECT_NE(Drawn("weapon"), nullptr);
}

}  // namespace
}  // namespace engine
