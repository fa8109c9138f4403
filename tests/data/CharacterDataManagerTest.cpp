#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace {

json Entry(const char* id) {
    return {{"id", id},
            {"bulletID", "None"},
            {"ultimateBullet", "None"},
            {"bulletDestroy", "None"},
            {"tu_skill_fx", "None"},
            {"star", 0},
            {"baseHP", 100},
            {"baseAtk", 10},
            {"moveSpeed", 3.0},
            {"rateUpgradeHP", 1},
            {"rateUpgradeAtk", 0.1},
            {"enemyLvUpPerLevel", 3},
            {"soLanEvovle", 1},
            {"level_unlock_require", 0},
            {"videoUnlock", 0},
            {"baseGoldLevelUp", 1000},
            {"addGoldLevelup", 200},
            {"upgradeDatas", json::array()}};
}

json Registry() {
    return {{"meelesMergerOrder", {Entry("Danh_Gan_1"), Entry("Danh_Gan_2")}},
            {"rangesMergerOrder", {Entry("Danh_Xa_1")}}};
}

std::string ErrorOf(const json& content) {
    try {
        CharacterDataManager::FromJson(content, "heroes.json");
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST(CharacterDataManager, ShippedFileLoadsBothKindsInTierOrder) {
    const CharacterDataManager registry = CharacterDataManager::Load();
    ASSERT_EQ(registry.meelesMergerOrder.size(), 10u);
    ASSERT_EQ(registry.rangesMergerOrder.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(registry.meelesMergerOrder[i].id, ItemType::meeles()[i]);
        EXPECT_EQ(registry.rangesMergerOrder[i].id, ItemType::ranges()[i]);
        EXPECT_EQ(registry.meelesMergerOrder[i].mergeOrder, static_cast<int>(i));
        EXPECT_EQ(registry.rangesMergerOrder[i].mergeOrder, static_cast<int>(i));
    }
    // The board's merge chain is derived from these lists; it must agree with the classifier's.
    EXPECT_EQ(ItemType::meelesMergeOrder(), ItemType::meeles());
    EXPECT_EQ(ItemType::rangesMergeOrder(), ItemType::ranges());
}

TEST(CharacterDataManager, ShippedUpgradeTablesAreTheGeneratedOnes) {
    // The tables are stored; regenerate each and compare, so that a changed soLanEvovle without a
    // regenerated table is caught.
    for (const CharacterData& data : CharacterDataManager::Instance().meelesMergerOrder) {
        CharacterData fresh = data;
        fresh.GenerateUpgradeDatas();
        EXPECT_EQ(data.upgradeDatas, fresh.upgradeDatas) << data.id;
    }
    for (const CharacterData& data : CharacterDataManager::Instance().rangesMergerOrder) {
        CharacterData fresh = data;
        fresh.GenerateUpgradeDatas();
        EXPECT_EQ(data.upgradeDatas, fresh.upgradeDatas) << data.id;
    }
}

TEST(CharacterDataManager, EverySpecialAttackHasATierAndOnlyShootersFire) {
    // Which projectile class each attack needs is held by ItemDataManagerTest.
    std::set<AttackTaskID> used;
    for (const CharacterData& data : CharacterDataManager::Instance().rangesMergerOrder) {
        used.insert(data.attackTask);
        EXPECT_NE(data.bulletID, ItemID::None) << data.id << " is ranged and fires nothing";
    }
    EXPECT_EQ(used.size(), 7u) << "every special attack has a tier, and so has the standard one";
    for (const CharacterData& data : CharacterDataManager::Instance().meelesMergerOrder) {
        EXPECT_EQ(data.attackTask, AttackTaskID::CharacterAttackTask) << data.id;
        EXPECT_EQ(data.bulletID, ItemID::None) << data.id;
    }
}

TEST(CharacterDataManager, GetSearchesTheKindsListAndGetHeroCloneMeleeOnly) {
    const CharacterDataManager registry = CharacterDataManager::FromJson(Registry(), "heroes.json");
    ASSERT_NE(registry.Get(ItemID::Danh_Gan_2), nullptr);
    EXPECT_EQ(registry.Get(ItemID::Danh_Gan_2)->mergeOrder, 1);
    EXPECT_EQ(registry.Get(ItemID::Danh_Gan_2)->characterName, "Danh_Gan_2");  // empty name filled
    ASSERT_NE(registry.Get(ItemID::Danh_Xa_1), nullptr);
    EXPECT_EQ(registry.Get(ItemID::Danh_Xa_2), nullptr);
    EXPECT_EQ(registry.Get(ItemID::Gold), nullptr);
    EXPECT_EQ(registry.Get(static_cast<ItemID>(72)), nullptr);

    const auto clone = registry.GetHeroClone(ItemID::Danh_Gan_1, 1, 7, 10);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->star, 1);
    EXPECT_EQ(clone->hp.Value(), 100);
    EXPECT_FALSE(registry.GetHeroClone(ItemID::Danh_Xa_1, 0, 1, 5));
    EXPECT_FALSE(registry.GetHeroClone(ItemID::Danh_Gan_3, 0, 1, 5));
}

TEST(CharacterDataManager, BrokenContentNamesFileEntryAndField) {
    struct Case {
        const char* list;
        int index;
        const char* field;
        json value;  // null removes the field
        const char* message;
    };
    const Case cases[] = {
        {"meelesMergerOrder", 1, "baseHP", nullptr,
         R"(heroes.json: meelesMergerOrder[1] Danh_Gan_2: field "baseHP" is missing)"},
        {"meelesMergerOrder", 0, "baseAtk", "10",
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: field "baseAtk" must be a whole number, not "10")"},
        {"meelesMergerOrder", 0, "star", 1.5,
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: field "star" must be a whole number, not 1.5)"},
        {"rangesMergerOrder", 0, "videoUnlock", 4294967296LL,
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1: field "videoUnlock" )"
         R"(is out of the 32-bit range: 4294967296)"},
        {"rangesMergerOrder", 0, "bulletID", "Arow",
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1: field "bulletID" names no ItemID: "Arow")"},
        {"rangesMergerOrder", 0, "moveSpeed", true,
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1: field "moveSpeed" must be a number, not true)"},
        {"meelesMergerOrder", 0, "attackTask", "Laser",
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: field "attackTask" must be one of )"
         R"(CharacterAttackTask, I_AttackTask, JokerAttackTask, LAttackTask, V_AttackTask, W_AttackTask, )"
         R"(ThorAttackTask, not "Laser")"},
        {"meelesMergerOrder", 0, "id", nullptr,
         R"(heroes.json: meelesMergerOrder[0]: field "id" is missing)"},
        {"meelesMergerOrder", 1, "id", "Danh_Xa_2",
         R"(heroes.json: meelesMergerOrder[1] Danh_Xa_2: field "id" is not a melee tier)"},
        {"meelesMergerOrder", 1, "id", "Danh_Gan_1",
         R"(heroes.json: meelesMergerOrder[1] Danh_Gan_1: field "id" is listed twice)"},
        {"meelesMergerOrder", 0, "baseHP", 0,
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: field "baseHP" must be at least 1, not 0)"},
        {"meelesMergerOrder", 1, "moveSpeed", 0,
         R"(heroes.json: meelesMergerOrder[1] Danh_Gan_2: field "moveSpeed" must be above 0, not 0)"},
        {"rangesMergerOrder", 0, "moveSpeed", -2.5,
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1: field "moveSpeed" must be above 0, not -2.5)"},
        {"meelesMergerOrder", 0, "soLanEvovle", 1000000,
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: field "soLanEvovle" )"
         R"(must be at most 100, not 1000000)"},
        {"meelesMergerOrder", 0, "upgradeDatas",
         json::parse(
             R"([{"level": 5, "requires": [{"type": "Level", "requires": [{"item": "Gold", "value": 5},
                         {"item": "Star", "value": 1}]}]}])"),
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1, upgradeDatas[0], requires[0], requires[1]: )"
         R"(field "item" must be Gold, Evolve, PlayingLevel or Ads, not Star)"},
        {"meelesMergerOrder", 0, "upgradeDatas",
         json::parse(R"([{"level": 5, "requires": [{"type": "Lvl"}]}])"),
         R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1, upgradeDatas[0], requires[0]: )"
         R"(field "type" must be one of Level, Evolve, Unlock, None, not "Lvl")"},
        {"rangesMergerOrder", 0, "animInfos",
         json::parse(R"([{"id": "Attack", "animDatas": [{"dmg": "x"}]}])"),
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1, animInfos[0], animDatas[0]: )"
         R"(field "dmg" must be a whole number, not "x")"},
        {"rangesMergerOrder", 0, "spineData", json::parse(R"({"boneDatas": [{"id": "Head", "name": "h"}]})"),
         R"(heroes.json: rangesMergerOrder[0] Danh_Xa_1, spineData, boneDatas[0]: )"
         R"(field "id" must be one of TayTrai, TayPhai, ChanTrai, ChanPhai, Bung, not "Head")"},
    };
    for (const Case& c : cases) {
        json content = Registry();
        json& entry = content[c.list][c.index];
        if (c.value.is_null())
            entry.erase(c.field);
        else
            entry[c.field] = c.value;
        EXPECT_EQ(ErrorOf(content), c.message) << c.list << "[" << c.index << "]." << c.field;
    }
    EXPECT_EQ(ErrorOf(json::parse(R"({"meelesMergerOrder": []})")),
              R"(heroes.json: the file: field "rangesMergerOrder" is missing)");
}

TEST(CharacterDataManager, UnknownFieldsAreReportedNotFatal) {
    json content = Registry();
    content["meelesMergerOrder"][0]["descripton"] = "typo";
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    EXPECT_EQ(ErrorOf(content), "accepted");
    EXPECT_TRUE(engine::Log::Contains(
        R"(heroes.json: meelesMergerOrder[0] Danh_Gan_1: unknown field "descripton" is ignored)"));
    engine::Log::SetCapture(false);
}

TEST(CharacterDataManager, UnnamedItemNumbersInContentAreKept) {
    json content = Registry();
    content["rangesMergerOrder"][0]["bulletID"] = 472;
    const CharacterDataManager registry = CharacterDataManager::FromJson(content, "heroes.json");
    EXPECT_EQ(static_cast<int>(registry.Get(ItemID::Danh_Xa_1)->bulletID), 472);
}

TEST(CharacterDataManager, UnreadableFileNamesTheFileWithLineAndColumn) {
    namespace fs = std::filesystem;
    const fs::path saved = engine::Assets::Root();
    const fs::path root = fs::temp_directory_path() / ("ml-data-test-" + std::to_string(::getpid()));
    fs::create_directories(root / "data/Managers");
    std::ofstream(root / "data/Managers/CharacterDataManager.json") << "{\n  \"meelesMergerOrder\": [,]\n}\n";
    engine::Assets::SetRoot(root);
    std::string message;
    try {
        CharacterDataManager::Load();
    } catch (const engine::AssetError& e) {
        message = e.what();
    }
    engine::Assets::SetRoot(saved);
    fs::remove_all(root);
    EXPECT_NE(message.find("CharacterDataManager.json:2:"), std::string::npos) << message;
}
