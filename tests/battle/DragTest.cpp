// Dragging on a normal level: where a dropped unit lands, what a merge leaves, what glows, and the
// presses that must not start a drag.
#include <optional>

#include "DragFixture.h"
#include "battle/InputManager.h"
#include "battle/MergeFx.h"
#include "core/PopupDoor.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "profile/UserHero.h"
#include "units/CharacterAnim.h"

using engine::GameObject;
using engine::Vec3;
using Vestrel::GameCore::ILiveContent;

namespace {
// A null unit, or one without an anim, gives -1 instead of a null dereference.
int Order(const MainCharacter* unit) { return unit && unit->anim ? unit->anim->sortingOrder : -1; }
bool Glows(const Slot* slot) { return slot->highlight->activeSelf(); }
// Looks at both halves of the board, so a glow left on an enemy slot counts as well.
bool AnyGlows() {
    for (const auto& ref : BattleFixture::Layout()->allSlots)
        if (Glows(ref.get())) return true;
    return false;
}
// Positions come out of float arithmetic and glides, so they are compared to within a thousandth
// of a world unit.
bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-3f; }
}  // namespace

// Each case gets a freshly loaded scene, one whole drag, and then a check of the board, the saved
// formation and the number of saves; a last look after the glide checks where the units came to
// rest.
TEST_F(DragFixture, DropsMoveSwapMergeOrLeaveTheBoardAsItWas) {
    using ID = ItemID;
    // Formations are listed column by column, the order in which PlayerBoard() collects them, so
    // after a swap the unit now on (0, 0) comes first. `saves` counts OnDoiHinhChanged: a drop on
    // the unit's own slot raises none, while two top-tier units raise one although nothing has
    // moved.
    const struct {
        const char* name;
        Formation before;
        int2 from, to;
        Vec3 nudge;  // the drop point is the target slot's centre plus this
        Formation after;
        int saves;
    } cases[] = {
        {"back on its own slot",
         {{ID::Danh_Gan_1, {2, 0}}, {ID::Danh_Xa_1, {4, 0}}},
         {2, 0},
         {2, 0},
         {0.3f, 0.2f, 0},
         {{ID::Danh_Gan_1, {2, 0}}, {ID::Danh_Xa_1, {4, 0}}},
         0},
        {"onto an empty slot",
         {{ID::Danh_Gan_1, {2, 0}}, {ID::Danh_Xa_1, {4, 0}}},
         {2, 0},
         {1, 2},
         {},
         {{ID::Danh_Gan_1, {1, 2}}, {ID::Danh_Xa_1, {4, 0}}},
         1},
        {"far below the board: the nearest player slot",
         {{ID::Danh_Gan_1, {2, 0}}, {ID::Danh_Xa_1, {4, 0}}},
         {2, 0},
         {3, 0},
         {0.2f, -30, 0},
         {{ID::Danh_Gan_1, {3, 0}}, {ID::Danh_Xa_1, {4, 0}}},
         1},
        {"over the enemy's half: the nearest player slot",
         {{ID::Danh_Gan_1, {2, 0}}},
         {2, 0},
         {2, 4},
         {},
         {{ID::Danh_Gan_1, {2, 2}}},
         1},
        {"melee onto ranged of the same tier swaps",
         {{ID::Danh_Gan_3, {0, 0}}, {ID::Danh_Xa_3, {1, 0}}},
         {0, 0},
         {1, 0},
         {},
         {{ID::Danh_Xa_3, {0, 0}}, {ID::Danh_Gan_3, {1, 0}}},
         1},
        {"two top-tier units stay where they were",
         {{ID::Danh_Gan_10, {0, 0}}, {ID::Danh_Gan_10, {1, 0}}},
         {0, 0},
         {1, 0},
         {},
         {{ID::Danh_Gan_10, {0, 0}}, {ID::Danh_Gan_10, {1, 0}}},
         1},
        {"two equal units merge on the target",
         {{ID::Danh_Gan_3, {0, 0}}, {ID::Danh_Gan_3, {2, 1}}},
         {0, 0},
         {2, 1},
         {},
         {{ID::Danh_Gan_4, {2, 1}}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith(c.before);
        const MainCharacter* dragged = UnitAt(c.from);
        int saves = 0;
        // Added after the load, so that only what the drop itself raises is counted.
        GameEvent::OnDoiHinhChanged.Add([&] { ++saves; });
        // The nudge moves the drop point off the slot's centre: {0.2, -30, 0} lets go 30 units
        // below (3, 0), and the unit must still land on (3, 0).
        DragTo(c.from, Centre(c.to) + c.nudge);
        EXPECT_EQ(PlayerBoard(), c.after);
        EXPECT_EQ(Saved(), c.saves ? c.after : c.before);
        EXPECT_EQ(saves, c.saves);
        EXPECT_FALSE(manager->dragging);
        EXPECT_EQ(manager->dragSlot.get(), nullptr);
        EXPECT_FALSE(AnyGlows());
        // A dropped unit glides to its slot for kGlideSeconds, so its resting offset can be
        // checked only after that, with a small margin.
        Run(GameManager::kGlideSeconds + 0.05f);
        for (const auto& [id, pos] : c.after)
            EXPECT_TRUE(Near(UnitAt(pos)->transform().localPosition, Slot::kContentOffset))
                << "every unit ends at its slot's resting offset";
        // A merge leaves one unit fewer and consumes the dragged one, so `dragged` may be read
        // only when the number of units is unchanged.
        if (PlayerBoard().size() == c.before.size()) {
            EXPECT_EQ(Order(dragged), GameManager::kRestOrder)
                << "the dragged unit draws among the others again";
        }
        engine::SceneManager::UnloadAll();
    }
}

// Three merges follow each other on one board: a melee pair reaching tier 4 for the first time, a
// second pair reaching it again, and a ranged pair. What the first one unlocks is still unlocked
// for the second, so their order matters.
TEST_F(DragFixture, AMergeMakesOneUnitOfTheNextTierAndTheFirstOneOpensTheNewCharacterPopup) {
    LoadWith({{ItemID::Danh_Gan_3, {0, 0}},
              {ItemID::Danh_Gan_3, {1, 0}},
              {ItemID::Danh_Gan_3, {3, 1}},
              {ItemID::Danh_Gan_3, {4, 1}},
              {ItemID::Danh_Xa_1, {0, 2}},
              {ItemID::Danh_Xa_1, {1, 2}}});
    // The popup is expected only for a tier still locked, so the test means something only if tier
    // 4 starts that way.
    ASSERT_FALSE(User::Instance().GetHero(ItemID::Danh_Gan_4)->Unlocked());
    std::vector<MainCharacter*> merged;
    GameEvent::OnMerge.Add([&](MainCharacter* unit) { merged.push_back(unit); });
    std::vector<ItemID> popups;
    // An ASSERT inside a lambda returns from the lambda alone: a wrong kind of request fails the
    // test without reaching std::get, and the drags below still run.
    PopupDoor::open = [&](const PopupRequest& request) {
        ASSERT_TRUE(std::holds_alternative<NewCharacterRequest>(request));
        const ItemID hero = std::get<NewCharacterRequest>(request).hero;
        // The tier is unlocked just before its popup opens.
        EXPECT_TRUE(User::Instance().GetHero(hero)->Unlocked());
        popups.push_back(hero);
    };
    engine::Log::SetCapture(true);
    // Taken before the drag, because both slots change with the merge. The pointers are compared
    // only as addresses and not followed afterwards, since the units they name are consumed.
    const std::vector<MainCharacter*> pair{UnitAt({0, 0}), UnitAt({1, 0})};

    Drag({0, 0}, {1, 0});
    const MainCharacter* tier4 = UnitAt({1, 0});
    ASSERT_NE(tier4, nullptr);
    EXPECT_EQ(tier4->id, ItemID::Danh_Gan_4);
    EXPECT_EQ(tier4->transform().localScale.x, 1.f);
    EXPECT_GT(tier4->hp(), 0) << "set up for battle";
    EXPECT_EQ(UnitAt({0, 0}), nullptr);
    EXPECT_EQ(merged, pair) << "OnMerge once for each unit consumed, the dragged one first";
    EXPECT_TRUE(User::Instance().GetHero(ItemID::Danh_Gan_4)->Unlocked());
    EXPECT_TRUE(engine::Log::Contains("Merge Danh_Gan_3 -> Danh_Gan_4"));
    EXPECT_EQ(popups, std::vector<ItemID>{ItemID::Danh_Gan_4});
    // The burst is counted straight after the drop, while it is still running; its id tells a
    // melee merge from a ranged one.
    EXPECT_EQ(ILiveContent::Count<MergeFx>([](MergeFx& fx) { return fx.id == ItemID::Merge_fx_meele; }), 1u);
    EXPECT_EQ(manager->nextMerge, ItemID::None);

    // The same tier is reached once more: the merge works as before but the popup count stays at
    // one.
    Drag({3, 1}, {4, 1});
    EXPECT_EQ(UnitAt({4, 1})->id, ItemID::Danh_Gan_4);
    EXPECT_EQ(popups.size(), 1u) << "only the first time a tier is reached";

    // Dragged from right to left this time; the new unit again stands on the target slot, not on
    // the one the drag began from.
    Drag({1, 2}, {0, 2});
    EXPECT_EQ(UnitAt({0, 2})->id, ItemID::Danh_Xa_2);
    EXPECT_EQ(ILiveContent::Count<MergeFx>([](MergeFx& fx) { return fx.id == ItemID::Merge_fx_range; }), 1u);
    Run(MergeFx::kSeconds + 0.1f);
    EXPECT_EQ(ILiveContent::Count<MergeFx>([](MergeFx&) { return true; }), 0u)
        << "the bursts end by themselves";
    engine::Log::SetCapture(false);
}

// The merge order is replaced by one in which Danh_Gan_1 is followed by Danh_Gan_End, for which no
// unit can be made. The drop must then keep both units and the saved formation instead of
// consuming the pair for nothing.
TEST_F(DragFixture, AMergeIntoATierWithoutATemplateKeepsBothUnits) {
    // Copies, not references, so the real orders are still at hand once SetMergeOrders has
    // replaced them.
    const std::vector<ItemID> meeles = ItemType::meelesMergeOrder(), ranges = ItemType::rangesMergeOrder();
    ItemType::SetMergeOrders({ItemID::Danh_Gan_1, ItemID::Danh_Gan_End}, ranges);  // broken content
    LoadWith({{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Gan_1, {1, 0}}});
    Drag({0, 0}, {1, 0});
    // The orders are static and shared with other tests, so they are put back as soon as the drop
    // is over.
    ItemType::SetMergeOrders(meeles, ranges);
    const Formation both{{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Gan_1, {1, 0}}};
    EXPECT_EQ(PlayerBoard(), both);
    EXPECT_EQ(Saved(), both);
}

// All cases share one scene, so each ends by bringing the unit home; a unit left elsewhere would
// spoil the cases after it.
TEST_F(DragFixture, TheDraggedUnitFollowsThePointerInTheFrameItMovesAndTheTargetGlows) {
    LoadWith({{ItemID::Danh_Gan_1, {2, 0}},
              {ItemID::Danh_Gan_1, {3, 0}},
              {ItemID::Danh_Xa_1, {4, 0}},
              {ItemID::Danh_Gan_10, {0, 1}},
              {ItemID::Danh_Gan_10, {1, 1}}});
    const struct {
        int2 dragged, over;
        bool glows;
    } cases[] = {
        {{2, 0}, {1, 2}, true},   // an empty slot
        {{2, 0}, {3, 0}, true},   // an equal unit it can merge with
        {{2, 0}, {4, 0}, false},  // a different unit: a swap
        {{2, 0}, {2, 0}, true},   // back over its own slot, whose unit can merge
        {{0, 1}, {1, 1}, false},  // two top-tier units
        {{0, 1}, {0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dragged.x) + "," + std::to_string(c.dragged.y) + " over " +
                     std::to_string(c.over.x) + "," + std::to_string(c.over.y));
        MainCharacter* unit = UnitAt(c.dragged);
        Press(Centre(c.dragged));
        ASSERT_TRUE(manager->dragging);
        // At the press the unit's own slot glows for every unit, top-tier ones too. The table's
        // answer holds only after the pointer has moved: (0, 1) glows here and no longer does when
        // the unit comes back over it.
        EXPECT_TRUE(Glows(At(c.dragged)));
        // Off the centre, so the unit's place is the pointer's and not its slot's.
        const Vec3 point = Centre(c.over) + Vec3{0.31f, -0.27f, 0};
        // Goes 2.5 units up first, so that in the cases that end over the unit's own slot the
        // pointer moves away and returns instead of staying put.
        MoveTo(Centre(c.dragged) + Vec3{0, 2.5f, 0});
        MoveTo(point);
        // MoveTo runs exactly one frame, so a unit that followed a frame late would still be at
        // the point before.
        EXPECT_TRUE(Near(unit->transform().position(), point)) << "no frame of lag";
        EXPECT_EQ(Order(unit), GameManager::kDragOrder);
        // Picking up enlarges the anim's transform, not the unit's own, so that is the scale to
        // look at here and after the drop.
        EXPECT_GT(unit->anim->transform().localScale.x, 1.f) << "picked up";
        EXPECT_EQ(manager->nextSlot.get(), At(c.over));
        EXPECT_EQ(Glows(At(c.over)), c.glows);
        // Put it back where it was.
        MoveTo(Centre(c.dragged));
        Release();
        // The unit has to finish its glide before its draw order and scale are back at rest and
        // the next case picks it up.
        Run(GameManager::kGlideSeconds + 0.05f);
        EXPECT_EQ(UnitAt(c.dragged), unit);
        EXPECT_EQ(Order(unit), GameManager::kRestOrder);
        EXPECT_EQ(unit->anim->transform().localScale.x, 1.f);
    }
}

// First come points with no player unit under them, then a button and a plain image laid over a
// unit that could be dragged.
TEST_F(DragFixture, PressesOffThePlayersUnitsStartNoDrag) {
    LoadWith({{ItemID::Danh_Gan_1, {2, 0}}, {ItemID::Danh_Xa_1, {4, 0}}});
    const MainCharacter* enemy = Units(CharacterSide::Enemy).at(0);
    const struct {
        const char* name;
        Vec3 point;
    } cases[] = {
        {"an empty player slot", Centre({1, 1})},
        {"an enemy unit's slot", enemy->boardSlot->transform().position()},
        {"the lane between the halves", (Centre({2, 2}) + Centre({2, 3})) * 0.5f},
        {"outside the board", Centre({0, 0}) + Vec3{-1.2f, -1.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.point);
        EXPECT_FALSE(manager->dragging);
        EXPECT_FALSE(AnyGlows());
        Release();
    }

    // A button over a unit takes the press for itself; a plain picture (a tutorial's veil) does not.
    GameObject& canvas = engine::UiFactory::CreateCanvas("Cover", 50);
    // The canvas element is placed with y counted from the opposite edge to screen points, hence
    // 960 - y: a point at y 700 gets 260.
    const engine::Vec2 at = OnScreen(Centre({2, 0}));
    GameObject& cover =
        engine::UiFactory::CreateElement("cover", canvas, {0, 0}, {at.x, 960 - at.y}, {80, 80});
    cover.AddComponent<engine::Image>("art/board/slot.svg");
    auto& button = cover.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // Press and release both fall on the button, which makes one click, and the unit under it must
    // stay where it is.
    Press(Centre({2, 0}));
    EXPECT_FALSE(manager->dragging);
    Release();
    EXPECT_EQ(clicks, 1);
    // Only the button is switched off. The image stays over the unit, and the same press now
    // reaches the unit and drags it to (1, 1).
    button.SetEnabled(false);
    Drag({2, 0}, {1, 1});
    EXPECT_EQ(PlayerBoard(), (Formation{{ItemID::Danh_Gan_1, {1, 1}}, {ItemID::Danh_Xa_1, {4, 0}}}));
}

TEST_F(DragFixture, LeavingPrepareMidDragPutsTheUnitBackOnItsSlot) {
    LoadWith({{ItemID::Danh_Gan_1, {2, 0}}, {ItemID::Danh_Xa_1, {4, 0}}});
    int saves = 0;
    GameEvent::OnDoiHinhChanged.Add([&] { ++saves; });
    MainCharacter* unit = UnitAt({2, 0});
    Press(Centre({2, 0}));
    MoveTo(Centre({0, 1}));
    // Leaving Prepare has to end the drag inside this call: no frame runs before the checks below,
    // so the unit must already be at rest, without a glide.
    manager->SetState(GameState::Popup);  // a popup opens under the finger
    EXPECT_FALSE(manager->dragging);
    EXPECT_TRUE(Near(unit->transform().localPosition, Slot::kContentOffset));
    EXPECT_EQ(Order(unit), GameManager::kRestOrder);
    EXPECT_FALSE(AnyGlows());
    // The finger lifts after the drag has already been ended; this late release must neither drop
    // the unit nor save a formation.
    Release();
    manager->SetState(GameState::Prepare);
    EXPECT_EQ(UnitAt({2, 0}), unit);
    EXPECT_EQ(saves, 0);

    // Shows that the broken-off drag left no state behind that would block or misplace a new one.
    Drag({2, 0}, {0, 1});
    EXPECT_EQ(UnitAt({0, 1}), unit) << "the next drag works as usual";
}

TEST_F(DragFixture, TheInputManagerRaisesPointerEventsOnlyInPrepareAndOnlyForNewPoints) {
    LoadWith({{ItemID::Danh_Gan_1, {2, 0}}});
    int downs = 0, ups = 0;
    std::vector<Vec3> moves;
    GameEvent::OnMouseDown.Add([&] { ++downs; });
    GameEvent::OnMouseUp.Add([&] { ++ups; });
    GameEvent::OnMouseMove.Add([&](Vec3 at) { moves.push_back(at); });
    const Vec3 a = Centre({0, 1}), b = Centre({3, 2});
    // The press reports a as the first move, MoveTo(a) adds nothing because the point is the same,
    // and b is the second: two moves from three frames.
    Press(a);
    MoveTo(a);
    MoveTo(b);
    Release();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    ASSERT_EQ(moves.size(), 2u) << "the press and the one move to a new point";
    EXPECT_TRUE(Near(moves[0], a));
    EXPECT_TRUE(Near(moves[1], b));
    EXPECT_TRUE(Near(InputManager::Instance()->lastPos, b));

    // Outside Prepare the manager switches the input off, so the whole press, move and release
    // below must leave all three counts as they were.
    manager->SetState(GameState::Popup);
    EXPECT_FALSE(InputManager::Instance()->enable);
    Press(a);
    MoveTo(b);
    Release();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_EQ(ups, 1);
}
