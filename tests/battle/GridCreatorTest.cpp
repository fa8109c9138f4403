#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/GridCreator.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "support/PlatformTestSupport.h"

namespace {
nlohmann::json Level(int level, nlohmann::json ids, nlohmann::json slots) {
    return {{"level", level}, {"doiHinh", {{"quanIDs", ids}, {"quanSlots", slots}}}};
}
}  // namespace

TEST(GridCreator, ShippedRegistryHasLevelsBossesAndBonusLevels) {
    const GridCreator& grid = GridCreator::Instance();
    ASSERT_TRUE(GridCreator::LoadError().empty()) << GridCreator::LoadError();
    EXPECT_EQ(grid.levelDatas.size(), 110u);
    EXPECT_EQ(grid.levelBonusDatas.size(), 16u);
    ASSERT_FALSE(grid.newListLevelBoss.empty());
    for (const LevelData& boss : grid.newListLevelBoss) EXPECT_EQ((boss.level + 1) % 5, 0) << boss.level;
    EXPECT_EQ(grid.meelesMergeOrder.front(), ItemID::Danh_Gan_1);
    EXPECT_EQ(grid.rangesMergeOrder.front(), ItemID::Danh_Xa_1);
}

TEST(GridCreator, LookupsTakeTheFirstEntryOrNone) {
    const nlohmann::json json = {
        {"levelDatas",
         {Level(0, {"Danh_Gan_1"}, {{{"x", 0}, {"y", 3}}}), Level(2, {"Danh_Gan_2"}, {{{"x", 1}, {"y", 4}}}),
          Level(2, {"Danh_Gan_3"}, {{{"x", 2}, {"y", 5}}})}}};
    const GridCreator grid = GridCreator::FromJson(json, "grid.json");
    ASSERT_NE(grid.GetLevelData(2), nullptr);
    EXPECT_EQ(grid.GetLevelData(2)->doiHinh.quanIDs, std::vector<ItemID>{ItemID::Danh_Gan_2});
    EXPECT_EQ(grid.GetLevelData(1), nullptr);
    EXPECT_EQ(grid.GetLevelBonusData(0), nullptr);
    EXPECT_EQ(grid.GetRandomLevelBonusData(), nullptr) << "an empty list has no random entry";
    engine::Random::Seed(3);
    for (int i = 0; i < 20; ++i) EXPECT_NE(grid.GetRandomLevelData(), nullptr);
}

TEST(GridCreator, UnevenListsKeepOnlyWholePairs) {
    const GridCreator grid = GridCreator::FromJson(
        {{"levelDatas", {Level(0, {"Danh_Gan_1", "Danh_Gan_2"}, {{{"x", 0}, {"y", 3}}})}}}, "grid.json");
    EXPECT_EQ(grid.levelDatas[0].doiHinh.quanIDs.size(), 1u);
    EXPECT_EQ(grid.levelDatas[0].doiHinh.quanSlots.size(), 1u);
}

TEST(GridCreator, SlotsOffTheBoardAreRefused) {
    for (const auto& [x, y] : {std::pair{5, 3}, {0, 6}, {-1, 3}, {0, -1}}) {
        const nlohmann::json json = {{"levelDatas", {Level(0, {"Danh_Gan_1"}, {{{"x", x}, {"y", y}}})}}};
        EXPECT_THROW(GridCreator::FromJson(json, "grid.json"), engine::AssetError) << x << "," << y;
    }
}

// Levels count from 0: a layout for a level below it would never be played nor offered.
TEST(GridCreator, ALevelBelowZeroIsRefusedInEitherList) {
    const nlohmann::json formation = {{"quanIDs", {"Danh_Gan_1"}}, {"quanSlots", {{{"x", 0}, {"y", 3}}}}};
    const struct {
        const char* list;
        const char* formationField;
        const char* message;
    } cases[] = {
        {"levelDatas", "doiHinh", R"(grid.json: levelDatas[1]: field "level" must be at least 0, not -1)"},
        {"levelBonusDatas", "levelBonusDoiHinh",
         R"(grid.json: levelBonusDatas[1]: field "level" must be at least 0, not -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        nlohmann::json json = {{c.list,
                                {{{"level", 3}, {c.formationField, formation}},
                                 {{"level", -1}, {c.formationField, formation}}}}};
        try {
            (void)GridCreator::FromJson(json, "grid.json");
            ADD_FAILURE() << "level -1 was taken";
        } catch (const engine::AssetError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        json[c.list][1]["level"] = 0;
        EXPECT_NO_THROW((void)GridCreator::FromJson(json, "grid.json")) << "level 0 is the first";
    }
}

TEST(GridCreator, ABonusLevelsBossFlagMustBeTrueOrFalse) {
    const auto bonus = [](nlohmann::json flag) {
        nlohmann::json entry = {
            {"level", 0},
            {"levelBonusDoiHinh", {{"quanIDs", {"Danh_Gan_1"}}, {"quanSlots", {{{"x", 0}, {"y", 3}}}}}}};
        if (!flag.is_null()) entry["isLevelBoss"] = flag;
        return nlohmann::json{{"levelBonusDatas", {entry}}};
    };
    EXPECT_FALSE(GridCreator::FromJson(bonus(nullptr), "grid.json").levelBonusDatas[0].isLevelBoss);
    EXPECT_TRUE(GridCreator::FromJson(bonus(true), "grid.json").levelBonusDatas[0].isLevelBoss);
    for (const nlohmann::json& flag : {nlohmann::json::object(), nlohmann::json(1), nlohmann::json("yes")}) {
        try {
            (void)GridCreator::FromJson(bonus(flag), "grid.json");
            ADD_FAILURE() << flag << " was taken";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("levelBonusDatas[0]: field \"isLevelBoss\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(GridCreator, BonusOfferFlagSurvivesARestart) {
    engine::test::TempFolder folder;
    engine::PersistentData::SetFolder(folder.Path());
    engine::Prefs::ResetMain();
    EXPECT_EQ(GridCreator::BossLevelKey(12), "BossLevel12");
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(7));
    GridCreator::SetLevelBossComplete(7);
    EXPECT_TRUE(GridCreator::GetLevelBossComplete(7));
    engine::Prefs::ResetMain();  // as if the game had started again
    EXPECT_TRUE(GridCreator::GetLevelBossComplete(7));
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(8));
    engine::Prefs::Main().SetInt("BossLevel8", 2);
    EXPECT_FALSE(GridCreator::GetLevelBossComplete(8)) << "only the value 1 means offered";
    engine::Prefs::ResetMain();
}
