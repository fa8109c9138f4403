// Hero portraits: the shipped screen skeletons in the skin and variant asked for, clamped where the
// index runs past the end, a random variant only when asked, and no portrait for a hero without one.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/Session.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFactory.h"
#include "units/SpineGraphicUtils.h"

namespace {

// Gives each test a fresh session and an empty scene with one canvas element, under which the
// portraits are created. `parent` is only borrowed, from the scene loaded in SetUp.
struct Portraits : ::testing::Test {
    engine::GameObject* parent = nullptr;

    void SetUp() override {
        Session::Reset();
        // The scene builder does nothing, so whatever hangs under the card was put there by the
        // test.
        engine::SceneManager::Register("Portraits", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Portraits");
        parent = &engine::UiFactory::CreateElement("Card", engine::UiFactory::CreateCanvas("Screen", 10));
    }
    void TearDown() override { Session::Reset(); }

    // Reads track 0, and gives an empty string when nothing plays there, so a missing animation
    // fails as a text mismatch instead of a crash.
    static std::string Playing(const engine::SkeletonGraphic& portrait) {
        const auto* entry = portrait.instance.state.Current(0);
        return entry && entry->animation ? entry->animation->Name() : "";
    }
    static std::string Skin(const engine::SkeletonGraphic& portrait) {
        const auto* skin = portrait.instance.skeleton.CurrentSkin();
        return skin ? skin->Name() : "";
    }
};

// The skins run alt, normal, noel from index 0, and variants count from 0 too. Skin 7 therefore
// ends at noel and -2 at alt, while variant 9 of a two-part victory ends at victory_2. A kind with
// a single animation gives it for any variant, as 3 gives ui.
TEST_F(Portraits, SkinAndVariantAreClampedToWhatTheHeroHas) {
    struct Case {
        int skin, variant;
        AnimID kind;
        const char* expectedSkin;
        const char* expectedAnim;
    } const cases[] = {
        {1, 0, AnimID::Idle, "normal", "idle_1"},
        {2, 1, AnimID::Victory, "noel", "victory_2"},
        {7, 9, AnimID::Victory, "noel", "victory_2"},
        {-2, -1, AnimID::Idle, "alt", "idle_1"},
        {0, 3, AnimID::UI, "alt", "ui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skin) + "/" + std::to_string(c.variant));
        auto* portrait = SpineGraphicUtils::Spawn(ItemID::Danh_Gan_1, c.skin, c.kind, c.variant, *parent);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(Skin(*portrait), c.expectedSkin);
        EXPECT_EQ(Playing(*portrait), c.expectedAnim);
        EXPECT_TRUE(portrait->instance.state.Current(0)->loop);
        EXPECT_FALSE(portrait->raycastTarget);
        EXPECT_EQ(portrait->gameObject().transform().parent(), &parent->transform());
    }
}

TEST_F(Portraits, ARandomVariantOnlyWhenAsked) {
    std::set<std::string> first, random;
    for (int seed = 0; seed < 20; ++seed) {
        // Fixed seeds make the outcome repeatable. Twenty of them give both victories a chance to
        // appear, while the call with a last argument of 0 must keep to victory_1 under each seed.
        engine::Random::Seed(seed);
        first.insert(
            Playing(*SpineGraphicUtils::SpawnRandomAnim(ItemID::Danh_Xa_3, 1, AnimID::Victory, *parent, 0)));
        random.insert(
            Playing(*SpineGraphicUtils::SpawnRandomAnim(ItemID::Danh_Xa_3, 1, AnimID::Victory, *parent, 1)));
    }
    EXPECT_EQ(first, (std::set<std::string>{"victory_1"}));
    EXPECT_EQ(random, (std::set<std::string>{"victory_1", "victory_2"}));
    EXPECT_EQ(Skin(*SpineGraphicUtils::SpawnRandomAnim(ItemID::Danh_Xa_3, 9, AnimID::Idle, *parent, 0)),
              "noel");
}

TEST_F(Portraits, MistakesAreCaught) {
    // A negative skin is an error here, unlike in Spawn, which clamps -2 to the first skin.
    EXPECT_THROW(SpineGraphicUtils::SpawnRandomAnim(ItemID::Danh_Gan_1, -1, AnimID::Idle, *parent, 0),
                 std::out_of_range);
    engine::Log::SetCapture(true);
    EXPECT_EQ(SpineGraphicUtils::Spawn(ItemID::Gold, 0, AnimID::Idle, 0, *parent), nullptr);
    EXPECT_TRUE(engine::Log::Contains("No hero configuration for portrait Gold"));
    engine::Log::SetCapture(false);
    // Neither failure may leave a half-built portrait under the card.
    EXPECT_TRUE(parent->children().empty());
}

}  // namespace
