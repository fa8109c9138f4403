/*
 * Checks how formations travel between the profile, the level data and the board: spawning, moving
 * and killing units, saving a side, enlarging bosses and skipping entries that cannot stand. Board
 * turns one side of a layout into a list of Placed values in slot order, and many of the tests
 * compare such lists whole. Tests that need a board without units load a scene first and then
 * build a second board with EmptyBoard. The profile and the slot lists are static, so the order of
 * Slot::InitAll, spawning and saving matters.
 */
#include <map>
#include <vector>

#include "battle/GridCreator.h"
#include "battle/MapManager.h"
#include "core/PhysicsLayers.h"
#include "data/CharacterDataManager.h"
#include "engine/core/Random.h"
#include "support/BattleFixture.h"

namespace {
// An empty board, as a fresh battle scene has before any formation is spawned.
LevelPrefab& EmptyBoard() {
    // InitAll comes before the new slots are generated, just as it comes before MapManager::Spawn
    // further down. The slot lists are static and would otherwise still describe the previous
    // board.
    Slot::InitAll();
    return GridCreator::GenerateLevelPrefab(ItemID::Slot_0);
}

// A value copy of one standing unit, which stays valid after the unit is gone. Equality is exact,
// the scale included, so whole lists are only compared where the expected scale is exactly 1.
struct Placed {
    ItemID id;
    int2 pos;
    float scale;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Follows allSlots and skips empty slots, so the result runs column by column whatever order the
// units were spawned in. Expected lists have to be written in that order.
std::vector<Placed> Board(const LevelPrefab& layout, CharacterSide side) {
    std::vector<Placed> out;
    for (const auto& ref : layout.allSlots)
        if (const Slot* slot = ref.get(); slot && slot->side() == side)
            if (const MainCharacter* unit = slot->content())
                out.push_back({unit->id, slot->position(), unit->transform().localScale.x});
    return out;
}

// GoogleTest finds this through the namespace of Placed, so the two must stay together; without it
// a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << ToString(p.id) << "@(" << p.pos.x << "," << p.pos.y << ")x" << p.scale;
}
}  // namespace

TEST_F(BattleFixture, ANewProfileMeetsLevelOneOnTheBoard) {
    Load();
    LevelPrefab* layout = Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Board(*layout, CharacterSide::Enemy), (std::vector<Placed>{{ItemID::Danh_Gan_1, {2, 3}, 1}}))
        << "the first battle is one tier-one melee unit";
    EXPECT_EQ(Board(*layout, CharacterSide::Player),
              (std::vector<Placed>{{ItemID::Danh_Gan_1, {2, 0}, 1}, {ItemID::Danh_Xa_1, {4, 0}, 1}}));
    for (CharacterSide side : {CharacterSide::Enemy, CharacterSide::Player})
        for (MainCharacter* unit : Units(side)) {
            // The unit keeps its slot through a more general type, hence the cast. Slot, unit and
            // object tree all have to agree: the slot names the unit, the unit names the slot, and
            // the unit's object is a child of the slot's.
            auto* slot = dynamic_cast<Slot*>(unit->boardSlot.get());
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->content(), unit);
            EXPECT_EQ(unit->gameObject().parent(), &slot->gameObject());
            EXPECT_EQ(unit->gameObject().layer, PhysicsLayers::ForSide(static_cast<int>(side)));
            EXPECT_GT(unit->hp(), 0) << "set up for its identifier";
        }
}

TEST_F(BattleFixture, MovingAUnitEmptiesItsOldSlotAndTakesTheNewSide) {
    Load();
    LevelPrefab& layout = *Layout();
    Slot* from = layout.FindSlot({2, 0});
    Slot* to = layout.FindSlot({2, 5});
    MainCharacter* unit = from->content();
    ASSERT_NE(unit, nullptr);
    // (2, 5) lies in the enemy's rows. This single call has to empty the old slot, link the new
    // one and switch the unit's side and physics layer; nothing clears the old slot beforehand.
    to->SetContent(unit);
    EXPECT_EQ(from->content(), nullptr);
    EXPECT_EQ(to->content(), unit);
    EXPECT_EQ(unit->characterSide, CharacterSide::Enemy);
    EXPECT_EQ(unit->gameObject().layer, PhysicsLayers::Enemy);
    EXPECT_EQ(unit->boardSlot.get(), to);

    to->SetContent(nullptr);
    EXPECT_EQ(to->content(), nullptr);
    EXPECT_EQ(unit->boardSlot.get(), to) << "emptying a slot leaves the unit alone";
}

TEST_F(BattleFixture, AKilledUnitNoLongerStandsOnItsSlot) {
    Load();
    Slot* slot = Layout()->FindSlot({2, 0});
    ASSERT_NE(slot->content(), nullptr);
    // No frame runs after the kill, so the slot has to read as empty at once, even if the unit's
    // object takes longer to go.
    slot->content()->Kill();
    EXPECT_EQ(slot->content(), nullptr);
}

TEST_F(BattleFixture, SavingListsUnitsColumnByColumn) {
    Load();
    LevelPrefab& layout = EmptyBoard();
    // Placed in the opposite order to the slots.
    layout.SpawnContent(ItemID::Danh_Xa_2, {3, 0}, 1);
    layout.SpawnContent(ItemID::Danh_Gan_3, {0, 1}, 1);
    layout.SpawnContent(ItemID::Danh_Gan_1, {1, 4}, 1);
    int changes = 0;
    GameEvent::OnDoiHinhChanged.Add([&] { ++changes; });

    // Starts with an entry that is not on the board, so that a save which merely appended would be
    // noticed.
    DoiHinh enemy{{ItemID::Danh_Gan_9}, {{4, 5}}};
    layout.SaveDoiHinh(enemy, CharacterSide::Enemy);
    EXPECT_EQ(enemy, (DoiHinh{{ItemID::Danh_Gan_1}, {{1, 4}}})) << "the old lists are replaced";
    EXPECT_EQ(changes, 0) << "only the player's formation is announced";

    layout.SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    // The units were spawned at (3, 0), (0, 1) and (1, 4). The player's save walks the columns and
    // gives (0, 1), then (3, 0); (1, 4) is an enemy slot and is left out.
    const DoiHinh expected{{ItemID::Danh_Gan_3, ItemID::Danh_Xa_2}, {{0, 1}, {3, 0}}};
    EXPECT_EQ(User::Instance().doiHinh(), expected);
    EXPECT_EQ(changes, 1);
    // Resetting the profile and initialising it again discards what is in memory, so the formation
    // can only match if it had already been stored.
    User::Instance().ResetForTests();
    User::Instance().Init();
    EXPECT_EQ(User::Instance().doiHinh(), expected) << "saved in the profile at once";
}

TEST_F(BattleFixture, BossLevelsEnlargeTheFirstUnitOfTheStrongestIdentifier) {
    Load();
    const ItemID strong = ItemID::Danh_Gan_5, weak = ItemID::Danh_Gan_1;
    // The boss is expected to be the identifier with the higher base attack, so the test makes
    // sure that the character data really ranks these two that way.
    ASSERT_GT(CharacterDataManager::Instance().Get(strong)->baseAtk,
              CharacterDataManager::Instance().Get(weak)->baseAtk);
    // The strong identifier stands twice, in columns 1 and 2, after a weak unit in column 0. On a
    // boss level only index 1 grows to 1.5: index 0 is weaker, and index 2 has the same identifier
    // but comes later.
    const DoiHinh formation{{weak, strong, strong}, {{0, 3}, {1, 3}, {2, 3}}};
    const struct {
        int level;
        float scales[3];
    } cases[] = {
        {3, {1, 1, 1}},     // shown as 4: no boss
        {4, {1, 1.5f, 1}},  // shown as 5: only the first strongest unit is the boss
        {9, {1, 1.5f, 1}},
        {10, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        LevelPrefab& layout = EmptyBoard();
        layout.SpawnDoiHinhEnemy(formation, c.level);
        const std::vector<Placed> board = Board(layout, CharacterSide::Enemy);
        ASSERT_EQ(board.size(), 3u) << c.level;
        // The formation is already in column order, so index i means the same unit in the
        // formation, on the board and in the scales.
        for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(board[i].scale, c.scales[i]) << c.level << " " << i;
    }
}

TEST_F(BattleFixture, ALevelBeyondTheAuthoredOnesUsesARandomLayoutWithItsBoss) {
    Load();
    const GridCreator& grid = GridCreator::Instance();
    // A thousand past the last entry, so no authored level matches and a layout has to be drawn at
    // random.
    const int beyond = grid.levelDatas.back().level + 1000;
    std::map<bool, int> seen;  // boss layout or not -> times
    // Tries up to 40 seeds and stops once both a boss layout and a plain one have come up. Fixed
    // seeds make every run draw the same layouts.
    for (int seed = 0; seed < 40 && seen.size() < 2; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        // The comma operator runs InitAll first and then yields the spawned layout.
        LevelPrefab* layout = (Slot::InitAll(), MapManager::Spawn(beyond));
        ASSERT_NE(layout, nullptr);
        // layout->level is the authored level that was drawn, not the one asked for, so it can be
        // looked up in the level data.
        const LevelData* data = grid.GetLevelData(layout->level);
        ASSERT_NE(data, nullptr) << "an authored layout";
        const bool boss = grid.GetBossLevelData(layout->level) != nullptr;
        ++seen[boss];
        const std::vector<Placed> board = Board(*layout, CharacterSide::Enemy);
        EXPECT_EQ(board.size(), data->doiHinh.quanIDs.size());
        const auto enlarged =
            std::count_if(board.begin(), board.end(), [](const Placed& p) { return p.scale > 1; });
        EXPECT_EQ(enlarged, boss ? 1 : 0) << "layout of level " << layout->level;
        EXPECT_EQ(Board(*layout, CharacterSide::Player).size(), 2u) << "the player's units come too";
    }
    EXPECT_EQ(seen.size(), 2u) << "both boss and plain layouts were drawn";
}

TEST_F(BattleFixture, AReloadRestoresTheSavedFormationEvenAfterLosses) {
    // Added before the load, on top of the two units of a new profile at (2, 0) and (4, 0), which
    // makes the four expected below.
    User::Instance().AddContentDoiHinh(ItemID::Danh_Gan_4, {0, 2});
    User::Instance().AddContentDoiHinh(ItemID::Danh_Xa_3, {3, 1});
    const std::vector<Placed> expected{{ItemID::Danh_Gan_4, {0, 2}, 1},
                                       {ItemID::Danh_Gan_1, {2, 0}, 1},
                                       {ItemID::Danh_Xa_3, {3, 1}, 1},
                                       {ItemID::Danh_Xa_1, {4, 0}, 1}};
    Load();
    EXPECT_EQ(Board(*Layout(), CharacterSide::Player), expected);
    // The deaths take place in a running battle, which they also end, and must still not reach the
    // saved formation.
    manager->SetState(GameState::Playing);
    for (MainCharacter* unit : Units(CharacterSide::Player)) Kill(*unit);
    Load();
    EXPECT_EQ(Board(*Layout(), CharacterSide::Player), expected) << "units lost in battle come back";
    EXPECT_EQ(Units(CharacterSide::Player).size(), 4u) << "and nothing else of the last battle";
}

TEST_F(BattleFixture, ASavedFormationThatCannotStandIsLeftOutEntryByEntry) {
    const ItemID bogus = ItemID::Gold;  // a counter, not a unit
    // The lists pair up by index. The first entry takes (1, 1), so the second finds it occupied;
    // column 7 does not exist, (2, 4) belongs to the enemy, and Gold is no unit. Only the first
    // and the last entry are left to stand.
    User::Instance().doiHinh() = DoiHinh{{ItemID::Danh_Gan_2, ItemID::Danh_Gan_3, ItemID::Danh_Gan_4,
                                          ItemID::Danh_Gan_5, bogus, ItemID::Danh_Xa_2},
                                         {{1, 1}, {1, 1}, {7, 0}, {2, 4}, {3, 0}, {4, 2}}};
    Load();
    EXPECT_EQ(Board(*Layout(), CharacterSide::Player),
              (std::vector<Placed>{{ItemID::Danh_Gan_2, {1, 1}, 1}, {ItemID::Danh_Xa_2, {4, 2}, 1}}))
        << "a taken slot, a slot off the board, an enemy slot and a non-unit are left out";
    EXPECT_EQ(Board(*Layout(), CharacterSide::Enemy), (std::vector<Placed>{{ItemID::Danh_Gan_1, {2, 3}, 1}}))
        << "the enemy keeps its own rows: level 1's one unit, nothing of the saved formation";
    // Board only sees units that stand on a slot. This count also finds one that was spawned and
    // then left without a slot.
    EXPECT_EQ(Units(CharacterSide::Player).size(), 2u) << "no unit stands off the board";
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.size(), 6u) << "the profile is not rewritten by a load";
}
