// Merge hints: one on every player unit that has an equal partner it can merge with, rebuilt with
// every change of the formation and gone once the battle starts.
#include <algorithm>

#include "DragFixture.h"
#include "battle/CanMergeFx.h"

using Vestrel::GameCore::ILiveContent;

namespace {
// The slots whose unit carries a hint at its feet, column by column.
std::vector<int2> Hinted() {
    std::vector<int2> out;
    // Taken from the live objects and not from manager->canMergeFxList, so the tests can hold the
    // two against each other.
    const std::vector<CanMergeFx*> hints = ILiveContent::GetAll<CanMergeFx>();
    for (const auto& ref : BattleFixture::Layout()->allSlots)
        if (const Slot* slot = ref.get(); slot && slot->content())
            if (std::ranges::any_of(hints, [slot](const CanMergeFx* hint) {
                    // A hint belongs to a unit when both stand at the same place, so it has to
                    // travel with a unit that is being dragged. The result is still the slot's own
                    // cell, which is why a held unit is reported at the slot it came from.
                    return engine::Vec3::Distance(hint->transform().position(),
                                                  slot->content()->transform().position()) < 1e-3f;
                }))
                out.push_back(slot->position());
    // Sorted by column, then row, so that the expected lists do not depend on the order of
    // allSlots.
    std::ranges::sort(out, [](int2 a, int2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}
}  // namespace

TEST_F(DragFixture, MergeHintsMarkEveryUnitThatHasAnEqualPartner) {
    using ID = ItemID;
    const struct {
        const char* name;
        Formation units;
        int level;
        // Matters for the level 0 cases: the same pair of equal units gets no hints without it and
        // two with it.
        bool firstTutorialsDone;
        std::vector<int2> hinted;
    } cases[] = {
        {"one unit of each",
         {{ID::Danh_Gan_1, {0, 0}}, {ID::Danh_Xa_1, {1, 0}}, {ID::Danh_Gan_2, {2, 0}}},
         1,
         false,
         {}},
        {"two equal units, apart",
         {{ID::Danh_Gan_1, {0, 0}}, {ID::Danh_Xa_1, {1, 0}}, {ID::Danh_Gan_1, {3, 2}}},
         1,
         false,
         {{0, 0}, {3, 2}}},
        {"a group of three and a pair",
         {{ID::Danh_Gan_2, {0, 0}},
          {ID::Danh_Gan_2, {0, 1}},
          {ID::Danh_Gan_2, {4, 2}},
          {ID::Danh_Xa_4, {1, 0}},
          {ID::Danh_Xa_4, {2, 2}},
          {ID::Danh_Xa_5, {3, 0}}},
         1,
         false,
         {{0, 0}, {0, 1}, {1, 0}, {2, 2}, {4, 2}}},
        {"two top-tier units cannot merge",
         {{ID::Danh_Gan_10, {0, 0}}, {ID::Danh_Gan_10, {1, 0}}},
         1,
         false,
         {}},
        {"the very first battle", {{ID::Danh_Gan_1, {0, 0}}, {ID::Danh_Gan_1, {1, 0}}}, 0, false, {}},
        {"level 0 again, its tutorial done",
         {{ID::Danh_Gan_1, {0, 0}}, {ID::Danh_Gan_1, {1, 0}}},
         0,
         true,
         {{0, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the load, because the hints are expected as soon as LoadWith returns.
        if (c.firstTutorialsDone) User::Instance().SetCompletedTutID(TutID::Level2);
        LoadWith(c.units, c.level);
        EXPECT_EQ(Hinted(), c.hinted);
        // Hinted() lists a slot once even if two hints lie on it, so the size of the manager's
        // list is what reveals a duplicate.
        EXPECT_EQ(manager->canMergeFxList.size(), c.hinted.size());
        // All cases share one fixture, so the scene and the profile, with its completed tutorial,
        // are cleared before the next one.
        engine::SceneManager::UnloadAll();
        User::Instance().ResetForTests();
        User::Instance().Init();
    }
}

TEST_F(DragFixture, MergeHintsFollowTheFormationAndLeaveWhenTheBattleStarts) {
    LoadWith({{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Gan_1, {1, 0}}, {ItemID::Danh_Gan_2, {3, 0}}});
    EXPECT_EQ(Hinted(), (std::vector<int2>{{0, 0}, {1, 0}}));
    // The two tier 1 units become one tier 2 unit on {1, 0}, which now equals the unit on {3, 0}.
    Drag({0, 0}, {1, 0});
    EXPECT_EQ(Hinted(), (std::vector<int2>{{1, 0}, {3, 0}})) << "the new tier 2 pairs with the other one";
    Press(Centre({1, 0}));
    MoveTo(Centre({1, 2}));
    EXPECT_EQ(Hinted(), (std::vector<int2>{{1, 0}, {3, 0}})) << "a held unit keeps its hint";
    MoveTo(Centre({2, 1}));
    Release();
    // Lets the released unit come to rest in slot {2, 1} before the positions are compared.
    Run(GameManager::kGlideSeconds);
    EXPECT_EQ(Hinted(), (std::vector<int2>{{2, 1}, {3, 0}})) << "a move draws them again where they stand";
    screen->OnStart();
    ASSERT_EQ(manager->state(), GameState::Playing);
    EXPECT_TRUE(Hinted().empty());
    EXPECT_TRUE(manager->canMergeFxList.empty());
}
