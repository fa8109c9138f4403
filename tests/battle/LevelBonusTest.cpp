#include "battle/GridCreator.h"
#include "battle/LevelBonusPrefab.h"
#include "battle/MapManager.h"
#include "engine/core/Transform.h"
#include "support/BattleFixture.h"

namespace {
LevelBonusPrefab* BonusLayout() { return engine::SceneManager::FindObjectOfType<LevelBonusPrefab>(); }

// What stands on the board, column by column: (id, position, side, scale x).
struct Placed {
    ItemID id;
    int2 pos;
    CharacterSide side;
    float scale;
};
std::vector<Placed> OnBoard(const LevelPrefab& layout) {
    std::vector<Placed> out;
    for (const auto& ref : layout.allSlots)
        if (const Slot* slot = ref.get())
            if (const MainCharacter* unit = slot->content())
                out.push_back(
                    {unit->id, slot->position(), unit->characterSide, unit->transform().localScale.x});
    return out;
}

LevelBonusData BonusData(std::int32_t level, std::vector<std::pair<ItemID, int2>> units) {
    LevelBonusData data;
    data.level = level;
    for (auto [id, pos] : units) {
        data.levelBonusDoiHinh.quanIDs.push_back(id);
        data.levelBonusDoiHinh.quanSlots.push_back(pos);
    }
    return data;
}
}  // namespace

TEST_F(BattleFixture, ABonusLevelSpawnsBothSidesWhereItsShippedLayoutSays) {
    const GridCreator& grid = GridCreator::Instance();
    ASSERT_FALSE(grid.levelBonusDatas.empty());
    const LevelBonusData& data = grid.levelBonusDatas.front();
    User::Instance().doiHinh() = DoiHinh{{ItemID::Danh_Xa_2}, {{4, 2}}};
    GameManager::isPlayLevelBonus = true;
    Load(data.level);
    EXPECT_TRUE(manager->isLevelBonus);
    LevelBonusPrefab* layout = BonusLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->gameObject().name, "Level Bonus Prefab");
    EXPECT_EQ(layout->level, data.level);
    EXPECT_EQ(layout->allSlots.size(), 30u);

    const LevelBonusDoiHinh& authored = data.levelBonusDoiHinh;
    const std::vector<Placed> placed = OnBoard(*layout);
    ASSERT_EQ(placed.size(), authored.quanIDs.size())
        << "every authored unit and nothing of the saved formation";
    const std::optional<ItemID> strongest = DoiHinh::StrongestID(authored.quanIDs);
    for (size_t i = 0; i < authored.quanIDs.size(); ++i) {
        const int2 pos = authored.quanSlots[i];
        const MainCharacter* unit = layout->FindSlot(pos)->content();
        ASSERT_NE(unit, nullptr) << i;
        EXPECT_EQ(unit->id, authored.quanIDs[i]) << i;
        EXPECT_EQ(unit->characterSide, pos.y < Slot::Area_Y ? CharacterSide::Player : CharacterSide::Enemy)
            << i;
        EXPECT_FLOAT_EQ(unit->transform().localScale.x, unit->id == strongest ? 1.5f : 1.f) << i;
    }
    EXPECT_EQ(layout->FindSlot({4, 2})->content(), nullptr) << "the saved formation is not used";
    EXPECT_GT(GameManager::LivingUnits(CharacterSide::Player), 0);
    EXPECT_GT(GameManager::LivingUnits(CharacterSide::Enemy), 0);
}

TEST_F(BattleFixture, ABonusLevelWithoutItsOwnLayoutUsesAnAuthoredOne) {
    GameManager::isPlayLevelBonus = true;
    Load(987654);
    LevelBonusPrefab* layout = BonusLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(GridCreator::Instance().GetLevelBonusData(layout->level), nullptr);
    EXPECT_FALSE(OnBoard(*layout).empty());
}

TEST_F(BattleFixture, BonusChainsSpawnAsAuthoredAndEveryStrongestUnitIsEnlarged) {
    Load();
    LevelBonusPrefab& layout = GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
    // A chain of three equal units on the player's row 1, two of the strongest kind for the enemy.
    const LevelBonusData data = BonusData(3, {{ItemID::Danh_Gan_1, {0, 1}},
                                              {ItemID::Danh_Gan_1, {1, 1}},
                                              {ItemID::Danh_Gan_1, {2, 1}},
                                              {ItemID::Danh_Gan_3, {1, 4}},
                                              {ItemID::Danh_Xa_1, {2, 5}},
                                              {ItemID::Danh_Gan_3, {3, 4}}});
    ASSERT_EQ(DoiHinh::StrongestID(data.levelBonusDoiHinh.quanIDs), ItemID::Danh_Gan_3);
    layout.SpawnDoiHinh(data);
    const Placed expected[] = {
        {ItemID::Danh_Gan_1, {0, 1}, CharacterSide::Player, 1.f},
        {ItemID::Danh_Gan_1, {1, 1}, CharacterSide::Player, 1.f},
        {ItemID::Danh_Gan_3, {1, 4}, CharacterSide::Enemy, 1.5f},
        {ItemID::Danh_Gan_1, {2, 1}, CharacterSide::Player, 1.f},
        {ItemID::Danh_Xa_1, {2, 5}, CharacterSide::Enemy, 1.f},
        {ItemID::Danh_Gan_3, {3, 4}, CharacterSide::Enemy, 1.5f},
    };
    const std::vector<Placed> placed = OnBoard(layout);
    ASSERT_EQ(placed.size(), std::size(expected));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].id, expected[i].id) << i;
        EXPECT_EQ(placed[i].pos, expected[i].pos) << i;
        EXPECT_EQ(placed[i].side, expected[i].side) << i;
        EXPECT_FLOAT_EQ(placed[i].scale, expected[i].scale) << i;
    }
    const MainCharacter* boss = layout.FindSlot({1, 4})->content();
    EXPECT_FLOAT_EQ(boss->transform().localScale.z, 1.f) << "a bonus layout scales only the plane axes";
}

TEST_F(BattleFixture, ABonusEntryThatCannotStandIsLeftOut) {
    Load();
    LevelBonusPrefab& layout = GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
    layout.SpawnDoiHinh(BonusData(3, {{ItemID::Danh_Gan_1, {0, 1}},
                                      {ItemID::Danh_Xa_1, {0, 1}},
                                      {ItemID::Danh_Gan_1, {7, 1}},
                                      {ItemID::Gold, {2, 4}}}));
    const std::vector<Placed> placed = OnBoard(layout);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].id, ItemID::Danh_Gan_1);
}

TEST_F(BattleFixture, SavingABonusLayoutReadsTheSidesBackColumnByColumn) {
    Load();
    LevelBonusPrefab& layout = GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
    layout.level = 10;
    layout.SpawnDoiHinh(BonusData(3, {{ItemID::Danh_Xa_1, {3, 0}},
                                      {ItemID::Danh_Gan_2, {4, 5}},
                                      {ItemID::Danh_Gan_1, {0, 1}},
                                      {ItemID::Danh_Gan_1, {0, 3}}}));
    int raised = 0;
    GameEvent::OnUserBonusLevelChangedDoiHinh.Add([&raised] { ++raised; });

    LevelBonusDoiHinh player{{ItemID::Danh_Gan_10}, {{4, 4}}};
    layout.SaveDoiHinhOnSide(player, CharacterSide::Player);
    EXPECT_EQ(player.quanIDs, (std::vector<ItemID>{ItemID::Danh_Gan_1, ItemID::Danh_Xa_1}));
    EXPECT_EQ(player.quanSlots, (std::vector<int2>{{0, 1}, {3, 0}}));
    EXPECT_EQ(raised, 1);

    LevelBonusData saved;
    layout.SaveData(saved);
    EXPECT_EQ(saved.level, 10);
    EXPECT_EQ(saved.levelBonusDoiHinh.quanIDs, (std::vector<ItemID>{ItemID::Danh_Gan_1, ItemID::Danh_Gan_1,
                                                                    ItemID::Danh_Xa_1, ItemID::Danh_Gan_2}));
    EXPECT_EQ(saved.levelBonusDoiHinh.quanSlots, (std::vector<int2>{{0, 1}, {0, 3}, {3, 0}, {4, 5}}));
    EXPECT_EQ(raised, 1) << "saving both sides raises nothing";
}

TEST_F(BattleFixture, ANormalBoardReplacesABonusBoard) {
    GameManager::isPlayLevelBonus = true;
    Load(GridCreator::Instance().levelBonusDatas.front().level);
    ASSERT_NE(BonusLayout(), nullptr);
    MapManager::Spawn(0);
    Step();
    EXPECT_EQ(BonusLayout(), nullptr);
    ASSERT_NE(Layout(), nullptr);
    EXPECT_EQ(Layout()->gameObject().name, "Map Prefab");
}
