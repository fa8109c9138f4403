// A saved unit whose content is broken (its skeleton does not load, so it has no template) is not
// on the board, but it is not lost: its slot is held for it through every save, no other unit may
// stand there, and fixed content brings it back.
#include <algorithm>

#include "BrokenSkeletonFixture.h"
#include "battle/LayoutReport.h"

namespace {

constexpr ItemID kBroken = ItemID::Danh_Gan_3;
constexpr int2 kHeld{1, 1};

struct HeldSlot : BrokenSkeletonFixture {
    void SetUp() override {
        BrokenSkeletonFixture::SetUp();
        BreakSkeleton(kBroken);
    }
    static size_t SavedAt(int2 pos) {
        const std::vector<int2>& slots = User::Instance().doiHinh().quanSlots;
        return static_cast<size_t>(std::count(slots.begin(), slots.end(), pos));
    }
};

}  // namespace

TEST_F(HeldSlot, TheUnitStaysInTheSavedFormationThroughADragAndComesBackWithFixedContent) {
    LoadWith({{ItemID::Danh_Gan_1, {0, 0}}, {kBroken, kHeld}, {ItemID::Danh_Gan_1, {2, 0}}});
    EXPECT_EQ(PlayerBoard(), (Formation{{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Gan_1, {2, 0}}}));
    EXPECT_EQ(UnitAt(kHeld), nullptr);
    EXPECT_NE(LayoutReport::Describe().find(":Danh_Gan_3(held)"), std::string::npos)
        << "a player's layout report says why the slot stays empty";

    Drag({0, 0}, {2, 0});  // a merge saves the formation from the board
    EXPECT_EQ(Saved(), (Formation{{kBroken, kHeld}, {ItemID::Danh_Gan_2, {2, 0}}}))
        << "the held unit is saved in its slot's place, column by column";

    User::Instance().ResetForTests();
    User::Instance().Init();
    UseShippedContent();
    Load(1);
    EXPECT_EQ(PlayerBoard(), (Formation{{kBroken, kHeld}, {ItemID::Danh_Gan_2, {2, 0}}}))
        << "fixed content puts it back where it stood";
}

TEST_F(HeldSlot, NoOtherUnitTakesTheHeldSlot) {
    LoadWith({{kBroken, kHeld}, {ItemID::Danh_Gan_1, {2, 0}}});

    // A drop onto the held slot changes nothing, and the slot never glows as a target.
    const engine::Vec3 start = Centre({2, 0});
    Press(start);
    MoveTo(Centre(kHeld));
    EXPECT_FALSE(At(kHeld)->highlight->activeSelf());
    Release();
    Run(1);
    EXPECT_EQ(PlayerBoard(), (Formation{{ItemID::Danh_Gan_1, {2, 0}}}));
    EXPECT_EQ(Saved(), (Formation{{kBroken, kHeld}, {ItemID::Danh_Gan_1, {2, 0}}}));
    EXPECT_LT(engine::Vec3::Distance(UnitAt({2, 0})->transform().localPosition, Slot::kContentOffset), 1e-3f)
        << "back at its own slot";

    // Buying fills every other free slot, and the board then counts as full.
    User::Instance().Set(ItemID::Gold, 1'000'000);
    for (int i = 0; i < 20; ++i) screen->btnBuyMeele->onClick.Invoke();
    EXPECT_EQ(UnitAt(kHeld), nullptr);
    EXPECT_EQ(SavedAt(kHeld), 1u);
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.size(), 15u) << "one entry for every player slot";

    // Nor does a saved formation that names the slot twice.
    LevelPrefab* layout = Layout();
    EXPECT_TRUE(layout->IsHeld(kHeld));
    EXPECT_EQ(layout->SpawnContent(ItemID::Danh_Gan_1, kHeld, 1), nullptr);
}

TEST_F(HeldSlot, OnlyUnitsAreHeldNotEntriesThatCanNeverStand) {
    const ItemID bogus = ItemID::Gold;  // a counter, not a unit
    LoadWith({{bogus, {3, 0}}, {kBroken, {4, 5}}, {kBroken, {9, 9}}, {kBroken, kHeld}, {kBroken, kHeld}});
    LevelPrefab* layout = Layout();
    EXPECT_FALSE(layout->IsHeld({3, 0})) << "no content fix makes a counter a unit";
    EXPECT_FALSE(layout->IsHeld({4, 5})) << "an enemy slot";
    EXPECT_TRUE(layout->IsHeld(kHeld));
    layout->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    EXPECT_EQ(Saved(), (Formation{{kBroken, kHeld}})) << "once, in its own slot";
}
