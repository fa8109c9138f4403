/*
 * Loads the battle scene and checks the board that results: its slots against BoardGeometry, what
 * is left after a second load, and which board the manager and the screen hold. The layout is
 * looked up in the live scene, while the player's slots come from the static Slot::allPlayerSlots,
 * which outlives a scene and so has to be right after a reload too.
 */
#include "battle/BoardGeometry.h"
#include "battle/GridCreator.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/PhysicsLayers.h"
#include "support/BattleFixture.h"

TEST_F(BattleFixture, BoardHasThirtySlotsColumnByColumnWithTheLowerRowsThePlayers) {
    Load();
    LevelPrefab* layout = engine::SceneManager::FindObjectOfType<LevelPrefab>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->allSlots.size(), 30u);
    EXPECT_EQ(Slot::allPlayerSlots.size(), 15u);
    // Rows 0 to 2 belong to the player and 3 to 5 to the enemy; (0, 2) and (0, 3) sit on either
    // side of that border.
    const struct {
        int2 pos;
        CharacterSide side;
        const char* name;
    } cases[] = {
        {{0, 0}, CharacterSide::Player, "Slot_0x0"}, {{0, 2}, CharacterSide::Player, "Slot_0x2"},
        {{0, 3}, CharacterSide::Enemy, "Slot_0x3"},  {{2, 4}, CharacterSide::Enemy, "Slot_2x4"},
        {{4, 5}, CharacterSide::Enemy, "Slot_4x5"},
    };
    for (const auto& c : cases) {
        Slot* slot = layout->FindSlot(c.pos);
        ASSERT_NE(slot, nullptr) << c.name;
        EXPECT_EQ(slot->side(), c.side) << c.name;
        EXPECT_EQ(slot->gameObject().name, c.name);
        EXPECT_EQ(slot->gameObject().layer, PhysicsLayers::Slot);
        const engine::Vec3 at = slot->transform().position();
        const engine::Vec2 expected = BoardGeometry::SlotCenter(c.pos.x, c.pos.y);
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, expected.y, 1e-4f) << c.name;
    }
    // With six rows to a column, slot (x, y) is at index 6x + y: (0, 1) at 1, (1, 0) at 6.
    EXPECT_EQ(layout->allSlots[1]->position(), (int2{0, 1})) << "x-major order";
    EXPECT_EQ(layout->allSlots[6]->position(), (int2{1, 0}));
}

TEST_F(BattleFixture, AReloadBuildsAFreshBoard) {
    Load();
    Load();
    std::vector<LevelPrefab*> layouts;
    // Every root is searched because a lookup of one object could not show that a second board was
    // left behind.
    for (const auto& root : engine::SceneManager::ActiveScene()->roots())
        root->GetComponentsInChildren<LevelPrefab>(layouts, true);
    EXPECT_EQ(layouts.size(), 1u);
    EXPECT_EQ(Slot::allPlayerSlots.size(), 15u) << "the player slots of the old board are forgotten";
}

// The board controller holds the board it built, the only one in the scene; the screen buys onto
// it only on a normal level (a bonus level's board is not the player's formation).
TEST_F(BattleFixture, TheBoardControllerHoldsTheBoardItBuiltAndTheScreenSeesOnlyANormalOne) {
    for (const bool bonus : {false, true}) {
        GameManager::isPlayLevelBonus = bonus;
        // The bonus flag is set before the load, which builds the board by it.
        Load(bonus ? GridCreator::Instance().levelBonusDatas.front().level : 0);
        ASSERT_NE(manager->board(), nullptr) << bonus;
        EXPECT_EQ(manager->board(), engine::SceneManager::FindObjectOfType<LevelPrefab>()) << bonus;
        EXPECT_EQ(manager->board()->gameObject().name, bonus ? "Level Bonus Prefab" : "Map Prefab");
        EXPECT_EQ(screen->map(), bonus ? nullptr : manager->board()) << bonus;
        engine::SceneManager::UnloadAll();
    }
}
