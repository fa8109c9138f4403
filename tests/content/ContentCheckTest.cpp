#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "data/ContentCheck.h"
#include "data/ItemType.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SvgRasterizer.h"

using Json = nlohmann::json;

namespace {

std::string AllOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    ~LogCapture() { engine::Log::SetCapture(false); }
};

const CharacterDataManager& Characters() {
    static const CharacterDataManager characters = CharacterDataManager::Load();
    return characters;
}

Json Slot(int x, int y) { return {{"x", x}, {"y", y}}; }

// One boss level and one plain level, one bonus level with a chain of three; derived lists filled
// in by a first check, so that a clean fixture has no error at all.
Json Fixture() {
    Json registry = {
        {"levelDatas",
         {{{"level", 0},
           {"doiHinh", {{"quanIDs", {"Danh_Gan_1", "Danh_Xa_1"}}, {"quanSlots", {Slot(2, 3), Slot(2, 5)}}}}},
          {{"level", 4}, {"doiHinh", {{"quanIDs", {"Danh_Gan_2"}}, {"quanSlots", {Slot(0, 4)}}}}}}},
        {"levelBonusDatas",
         {{{"level", 3},
           {"isLevelBoss", false},
           {"levelBonusDoiHinh",
            {{"quanIDs", {"Danh_Gan_1", "Danh_Gan_1", "Danh_Gan_1", "Danh_Xa_2"}},
             {"quanSlots", {Slot(0, 1), Slot(1, 1), Slot(2, 1), Slot(2, 4)}}}}}}},
        {"level", 0},
        {"bonusLevel", 3}};
    ContentCheck first;
    first.CheckGridCreator(registry, Characters(), "GridCreator.json");
    return first.gridCreator;
}

ContentCheck CheckGrid(const Json& registry) {
    ContentCheck check;
    check.CheckGridCreator(registry, Characters(), "GridCreator.json");
    return check;
}

double Strength(const Json& doiHinh) {
    double total = 0;
    for (const auto& name : doiHinh["quanIDs"]) {
        const CharacterData* config = Characters().Get(*ParseItemID(name.get<std::string>()));
        total += std::sqrt(double(config->baseHP) * config->baseAtk);
    }
    return total;
}

}  // namespace

TEST(ContentCheck, ShippedContentIsClean) {
    LogCapture capture;
    const ContentCheck check = ContentCheck::Run();
    EXPECT_TRUE(check.Ok()) << AllOf(check.errors);
    EXPECT_FALSE(engine::Log::Contains("Sai ")) << "the registry's own validation complained";
}

TEST(ContentCheck, CleanFixtureHasNoErrors) {
    const ContentCheck check = CheckGrid(Fixture());
    EXPECT_TRUE(check.Ok()) << AllOf(check.errors);
}

TEST(ContentCheck, BrokenLevelRegistry) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"lists of different length",
         [](Json& r) { r["levelDatas"][0]["doiHinh"]["quanIDs"].push_back("Danh_Gan_1"); },
         "GridCreator.json: levelDatas[0] level 0: Sai level 0: quanIDs and quanSlots differ in length"},
        {"a projectile as a unit", [](Json& r) { r["levelDatas"][1]["doiHinh"]["quanIDs"][0] = "Arrow"; },
         "GridCreator.json: levelDatas[1] level 4: Sai quan ID level 4: field \"quanIDs[0]\" Arrow is in "
         "neither merge order"},
        {"a slot off the board", [](Json& r) { r["levelDatas"][0]["doiHinh"]["quanSlots"][1] = Slot(5, 3); },
         "levelDatas[0] level 0: field \"quanSlots[1]\" (5, 3) is outside the 5 x 6 board"},
        {"an enemy on the player's rows",
         [](Json& r) { r["levelDatas"][0]["doiHinh"]["quanSlots"][0] = Slot(2, 2); },
         "levelDatas[0] level 0: field \"quanSlots[0]\" (2, 2) is on the player's rows"},
        {"two units on one slot", [](Json& r) { r["levelDatas"][0]["doiHinh"]["quanSlots"][1] = Slot(2, 3); },
         "levelDatas[0] level 0: field \"quanSlots[1]\" (2, 3) already holds a unit"},
        {"a level without units",
         [](Json& r) {
             r["levelDatas"][1]["doiHinh"] = {{"quanIDs", Json::array()}, {"quanSlots", Json::array()}};
         },
         "levelDatas[1] level 4: no enemy unit: the battle would be won at once"},
        {"no normal level", [](Json& r) { r["levelDatas"] = Json::array(); },
         "GridCreator.json: the file: field \"levelDatas\" is empty"},
        {"no bonus level", [](Json& r) { r["levelBonusDatas"] = Json::array(); },
         "GridCreator.json: the file: field \"levelBonusDatas\" is empty"},
        {"a bonus level below 0", [](Json& r) { r["levelBonusDatas"][0]["level"] = -1; },
         "GridCreator.json: levelBonusDatas[0] level -1: field \"level\" must be at least 0, not -1"},
        {"a normal level below 0", [](Json& r) { r["levelDatas"][1]["level"] = -5; },
         "GridCreator.json: levelDatas[1] level -5: field \"level\" must be at least 0, not -5"},
        {"level missing", [](Json& r) { r["levelDatas"][0].erase("level"); },
         "GridCreator.json: levelDatas[0]: field \"level\" is missing"},
        {"unknown unit name", [](Json& r) { r["levelDatas"][0]["doiHinh"]["quanIDs"][0] = "Danh_Gan_11"; },
         "GridCreator.json: levelDatas[0] level 0, doiHinh: field \"quanIDs[0]\" names no ItemID: "
         "\"Danh_Gan_11\""},
        {"bonus lists of different length",
         [](Json& r) { r["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanSlots"].erase(3); },
         "GridCreator.json: levelBonusDatas[0] level 3: Sai bonus level 3: quanIDs and quanSlots differ in "
         "length"},
        {"bonus chain past the last tier",
         [](Json& r) {
             for (int k = 0; k < 3; ++k)
                 r["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanIDs"][k] = "Danh_Gan_9";
         },
         "levelBonusDatas[0] level 3: 3 Danh_Gan_9 on the player's side merge past the last tier"},
        {"bonus level without player units",
         [](Json& r) {
             auto& slots = r["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanSlots"];
             for (int k = 0; k < 3; ++k) slots[k] = Slot(k, 5);
         },
         "levelBonusDatas[0] level 3: no player unit"},
        {"bonus unit outside the merge orders",
         [](Json& r) { r["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanIDs"][3] = "Zombie"; },
         "GridCreator.json: levelBonusDatas[0] level 3: Sai quan ID bonus level 3: field \"quanIDs[3]\" "
         "Zombie "
         "is in neither merge order"},
        {"stale goldMerge", [](Json& r) { r["goldMerge"].erase(0); },
         "GridCreator.json: the file: field \"goldMerge\" is out of date: run content-check --write"},
        {"stale boss list", [](Json& r) { r["levelDatas"][1]["level"] = 9; },
         "GridCreator.json: the file: field \"newListLevelBoss\" is out of date"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Json registry = Fixture();
        c.breakIt(registry);
        const ContentCheck check = CheckGrid(registry);
        EXPECT_NE(AllOf(check.errors).find(c.message), std::string::npos)
            << c.what << ": expected\n  " << c.message << "\ngot\n"
            << AllOf(check.errors);
    }
}

TEST(ContentCheck, ChainUpToTheLastTierIsAllowed) {
    Json registry = Fixture();
    for (int k = 0; k < 3; ++k)
        registry["levelBonusDatas"][0]["levelBonusDoiHinh"]["quanIDs"][k] = "Danh_Gan_8";
    EXPECT_TRUE(CheckGrid(registry).Ok()) << AllOf(CheckGrid(registry).errors);
}

TEST(ContentCheck, DerivedLists) {
    const Json derived = Fixture();
    EXPECT_EQ(derived["meelesMergeOrder"].front(), "Danh_Gan_1");
    EXPECT_EQ(derived["meelesMergeOrder"].back(), "Danh_Gan_10");
    EXPECT_EQ(derived["rangesMergeOrder"].size(), 10u);
    // only level 4 (shown as 5) is a boss level of the two
    ASSERT_EQ(derived["newListLevelBoss"].size(), 1u);
    EXPECT_EQ(derived["newListLevelBoss"][0]["level"], 4);
    EXPECT_EQ(derived["newListLevelBoss"][0]["doiHinh"], derived["levelDatas"][1]["doiHinh"]);
    const std::map<std::string, int> gold = [&] {
        std::map<std::string, int> out;
        for (const auto& entry : derived["goldMerge"]) out[entry["item"]] = entry["value"];
        return out;
    }();
    EXPECT_EQ(derived["goldMerge"].size(), 20u);
    EXPECT_EQ(derived["goldMerge"][10]["item"], "Danh_Xa_1");  // melee first, then ranged
    const std::pair<const char*, int> cases[] = {{"Danh_Gan_1", 288},
                                                 {"Danh_Gan_2", 704},
                                                 {"Danh_Gan_3", 1920},
                                                 {"Danh_Xa_3", 1920},
                                                 {"Danh_Gan_10", 288 * 512 + 64 * 512 * 511}};
    for (auto [name, value] : cases) EXPECT_EQ(gold.at(name), value) << name;
}

TEST(ContentCheck, GoldMergeKeepsEntriesAlreadyPresent) {
    const auto gold = ContentCheck::GoldMerge({{ItemID::Danh_Xa_2, 5}}, Characters());
    ASSERT_EQ(gold.size(), 20u);
    EXPECT_EQ(gold[0], (ItemValue{ItemID::Danh_Xa_2, 5}));
    EXPECT_EQ(gold[1], (ItemValue{ItemID::Danh_Gan_1, 288}));
}

TEST(ContentCheck, MergeOrderFollowsMergeOrderNotListOrder) {
    std::vector<CharacterData> configs(3);
    configs[0].id = ItemID::Danh_Gan_3, configs[0].mergeOrder = 2;
    configs[1].id = ItemID::Danh_Gan_1, configs[1].mergeOrder = 0;
    configs[2].id = ItemID::Danh_Gan_2, configs[2].mergeOrder = 1;
    EXPECT_EQ(ContentCheck::MergeOrder(configs),
              (std::vector<ItemID>{ItemID::Danh_Gan_1, ItemID::Danh_Gan_2, ItemID::Danh_Gan_3}));
}

TEST(ContentCheck, BrokenCharactersAndSprites) {
    CharacterDataManager characters = Characters();
    characters.meelesMergerOrder[2].soLanEvovle = 2;  // the stored table was made for 1
    ContentCheck check;
    check.CheckCharacters(characters, "CharacterDataManager.json");
    EXPECT_NE(AllOf(check.errors)
                  .find("CharacterDataManager.json: meelesMergerOrder[2] Danh_Gan_3: field "
                        "\"upgradeDatas\" differs from the table soLanEvovle 2 generates"),
              std::string::npos)
        << AllOf(check.errors);

    const SpriteManager sprites =
        SpriteManager::FromJson(Json::parse(R"({"itemSprites": [{"ID": "Ads", "sprite": "art/icons/Ads.svg"},
                                          {"ID": "Star", "sprite": "art/icons/nope.svg", "others": []},
                                          {"ID": "Danh_Gan_1", "sprite": "art/icons/Ads.svg",
                                           "others": ["art/icons/Ads.svg"]}]})"),
                                "SpriteManager.json");
    ContentCheck sprite;
    sprite.CheckSprites(sprites, "SpriteManager.json", true);
    const std::string text = AllOf(sprite.errors);
    for (const char* message :
         {"SpriteManager.json: itemSprites[1] Star: field \"sprite\" names a missing picture: "
          "art/icons/nope.svg",
          "SpriteManager.json: the file: no row for Gold",
          "SpriteManager.json: Star: needs 5 pictures, has 1", "no row for Danh_Xa_10",
          // a unit without its enemy look leaves the boss notes empty
          "SpriteManager.json: Danh_Gan_1: needs 3 pictures, has 2"})
        EXPECT_NE(text.find(message), std::string::npos) << message << "\n" << text;
}

TEST(ContentCheck, ItemsOfTheWrongClassOrWithMissingPicturesAndSounds) {
    const ItemDataManager items =
        ItemDataManager::FromJson(Json::parse(R"({"projectiles": [{"id": "I_Bullet", "class": "Bullet"},
                                         {"id": "W_Bullet", "class": "W_Bullet", "picture": "art/nope.svg"}],
                        "effects": [{"id": "V_Hit_fx", "sounds": ["Zap"]}]})"),
                                  "ItemDataManager.json");
    const engine::SoundBank bank = engine::SoundBank::FromJson(Json::parse(R"({"sounds": {}})"), "bank.json");
    ContentCheck check;
    check.CheckItems(items, Characters(), "ItemDataManager.json", &bank);
    const std::string text = AllOf(check.errors);
    for (const char* message :
         {"ItemDataManager.json: I_Bullet: is of class Bullet, but Danh_Xa_6 fires it with I_AttackTask, "
          "which "
          "launches class I_Bullet",
          "ItemDataManager.json: LaserLineRenderer: is of class Bullet, but Danh_Xa_8 fires it with "
          "V_AttackTask",
          "ItemDataManager.json: projectiles[1] W_Bullet: field \"picture\" names a missing picture: "
          "art/nope.svg",
          "ItemDataManager.json: effects[0] V_Hit_fx: names a sound the bank lacks: Zap"})
        EXPECT_NE(text.find(message), std::string::npos) << message << "\n" << text;
}

TEST(ContentCheck, EveryPictureRasterises) {
    // The sprite table's pictures and every other picture the game draws (units excepted: their
    // parts are drawn through the skeletons).
    std::vector<std::string> paths;
    for (const ItemSprite& row : SpriteManager::Load().itemSprites) {
        paths.push_back(row.sprite);
        paths.insert(paths.end(), row.others.begin(), row.others.end());
    }
    const auto root = engine::Assets::Root();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "art")) {
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        if (entry.path().extension() == ".svg" && !relative.starts_with("art/units/"))
            paths.push_back(relative);
    }
    ASSERT_GT(paths.size(), 150u);
    for (const std::string& path : paths) {
        ASSERT_TRUE(engine::Assets::Exists(path)) << path;
        engine::Image32 image;
        std::string error;
        ASSERT_TRUE(engine::SvgRasterizer::Rasterize(engine::Assets::ReadText(path), 48, 48, image, error))
            << path << ": " << error;
        bool drawn = false;
        for (std::size_t i = 3; i < image.rgba.size() && !drawn; i += 4) drawn = image.rgba[i] > 0;
        EXPECT_TRUE(drawn) << path << " draws nothing";
    }
}

TEST(ContentCheck, ShippedLevelsGrowSmoothly) {
    const Json registry = engine::Assets::ReadJson(ContentCheck::kGridCreator);
    const Json& levels = registry["levelDatas"];
    ASSERT_GE(levels.size(), 100u);
    // A level grows by at most half again; the first levels, a unit or two strong, may add one
    // tier-one unit instead (one unit to two doubles the strength).
    const double oneUnit = Strength(Json{{"quanIDs", {"Danh_Gan_1"}}});
    double previous = 0;
    for (const Json& entry : levels) {
        const int level = entry["level"];
        const double strength = Strength(entry["doiHinh"]);
        if ((level + 1) % 5 == 0) {
            EXPECT_GT(strength, previous) << "boss level " << level << " is no harder than the level before";
            continue;
        }
        EXPECT_GE(strength, previous * 0.999) << "level " << level << " is easier than an earlier level";
        if (previous > 0) {
            EXPECT_LE(strength, std::max(previous * 1.5, previous + oneUnit) * 1.001)
                << "level " << level << " jumps";
        }
        previous = strength;
    }
}

TEST(ContentCheck, UserDefaults) {
    // Only "must be an object" was looked at before: a bad entry surfaced when a profile was made.
    const struct {
        const char* json;
        const char* error;
        const char* warning;
    } cases[] = {
        {R"({"defaultItems": [{"item": "Music", "value": 1}]})", nullptr, nullptr},
        {R"({})", "User.json: the file: field \"defaultItems\" is missing", nullptr},
        {R"({"defaultItems": {}})", "User.json: the file: field \"defaultItems\"", nullptr},
        {R"({"defaultItems": [{"item": "Musik", "value": 1}]})",
         "User.json: defaultItems[0]: field \"item\" names no ItemID: \"Musik\"", nullptr},
        {R"({"defaultItems": [{"item": "Music", "value": "on"}]})",
         "User.json: defaultItems[0]: field \"value\"", nullptr},
        {R"({"defaultItems": [{"item": "Music"}]})", "User.json: defaultItems[0]: field \"value\" is missing",
         nullptr},
        {R"({"defaultItems": [{"item": "Music", "value": 1}, {"item": "Music", "value": 0}]})", nullptr,
         "User.json: defaultItems[1] Music: a second default for this item is never used"},
        {R"({"defaultItems": [{"item": 31999, "value": 1}]})", nullptr,
         "User.json: defaultItems[0] 31999: field \"item\" is a number no ItemID is named for"},
    };
    for (const auto& c : cases) {
        LogCapture quiet;
        ContentCheck check;
        check.CheckUser(Json::parse(c.json), "User.json");
        if (c.error) {
            EXPECT_NE(AllOf(check.errors).find(c.error), std::string::npos) << c.json << "\n"
                                                                            << AllOf(check.errors);
        } else {
            EXPECT_TRUE(check.Ok()) << c.json << "\n" << AllOf(check.errors);
        }
        if (c.warning) {
            EXPECT_NE(AllOf(check.warnings).find(c.warning), std::string::npos) << c.json << "\n"
                                                                                << AllOf(check.warnings);
        }
    }
}
