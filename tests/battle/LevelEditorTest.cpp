#include <algorithm>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "battle/GridCreator.h"
#include "battle/LevelBonusPrefab.h"
#include "battle/LevelEditor.h"
#include "battle/MapManager.h"
#include "engine/core/Transform.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"

using Json = nlohmann::json;

namespace {

// Unit names by slot, column by column, as the registry lists a saved side: "Danh_Gan_1@1,3".
std::vector<std::string> OnBoard(const LevelPrefab* layout) {
    std::vector<std::string> out;
    if (!layout) return {"no board"};
    for (const auto& ref : layout->allSlots)
        if (const Slot* slot = ref.get())
            if (const MainCharacter* unit = slot->content())
                out.push_back(ToString(unit->id) + "@" + std::to_string(slot->position().x) + "," +
                              std::to_string(slot->position().y));
    return out;
}

Json Formation(std::vector<std::pair<const char*, int2>> units) {
    Json f = {{"quanIDs", Json::array()}, {"quanSlots", Json::array()}};
    for (auto [id, pos] : units) {
        f["quanIDs"].push_back(id);
        f["quanSlots"].push_back({{"x", pos.x}, {"y", pos.y}});
    }
    return f;
}

// A small registry: levels 0, 1, 3 and 4 (2 has no data), bonus levels 3 and 10, a field and an
// entry field the editor does not know, a goldMerge entry of its own, and stale derived lists.
Json Registry() {
    Json levels = Json::array();
    levels.push_back(
        {{"level", 0}, {"doiHinh", Formation({{"Danh_Gan_1", {1, 3}}, {"Danh_Gan_1", {2, 3}}})}});
    levels.push_back({{"level", 1}, {"doiHinh", Formation({{"Danh_Xa_1", {0, 5}}})}, {"note", "keep"}});
    levels.push_back({{"level", 3}, {"doiHinh", Formation({{"Danh_Gan_2", {4, 4}}})}});
    levels.push_back({{"level", 4}, {"doiHinh", Formation({{"Danh_Gan_3", {2, 4}}})}});
    Json bonus = Json::array();
    bonus.push_back({{"level", 3},
                     {"isLevelBoss", true},
                     {"levelBonusDoiHinh", Formation({{"Danh_Gan_1", {0, 1}}, {"Danh_Gan_3", {1, 4}}})}});
    bonus.push_back({{"level", 10},
                     {"isLevelBoss", false},
                     {"levelBonusDoiHinh", Formation({{"Danh_Gan_1", {2, 0}}, {"Danh_Xa_2", {3, 5}}})}});
    return {{"levelDatas", levels},
            {"levelBonusDatas", bonus},
            {"newListLevelBoss", Json::array()},
            {"meelesMergeOrder", Json::array()},
            {"rangesMergeOrder", Json::array()},
            {"goldMerge", Json::array({{{"item", "Danh_Gan_1"}, {"value", 300}}})},
            {"designerNote", "kept as written"},
            {"level", 0},
            {"bonusLevel", 3}};
}

void WriteJson(const std::filesystem::path& file, const Json& json) {
    std::ofstream(file) << json.dump(1) << "\n";
}
Json ReadJson(const std::filesystem::path& file) { return Json::parse(engine::test::ReadFile(file)); }

struct LevelEditorFixture : BattleFixture {
    std::filesystem::path file;
    std::optional<LevelEditor> editor;

    void SetUp() override {
        BattleFixture::SetUp();
        file = folder / "GridCreator.json";
        WriteJson(file, Registry());
        editor = LevelEditor::Open(file);
        engine::SceneManager::Register("LevelEdit", LevelEditor::BuildScene);
        engine::SceneManager::LoadSceneNow("LevelEdit");
    }
};

}  // namespace

TEST_F(LevelEditorFixture, AuthoringLoadsPlaceBareTemplatesOnAFreshBoard) {
    // Bare: no hit points, scale 1 even for the boss of boss level 4 and the strongest bonus unit.
    auto expectBare = [](const LevelPrefab* layout, const char* name, std::vector<std::string> units) {
        ASSERT_NE(layout, nullptr) << name;
        EXPECT_EQ(layout->gameObject().name, name);
        EXPECT_EQ(OnBoard(layout), units) << name;
        for (const auto& ref : layout->allSlots)
            if (const MainCharacter* unit = ref->content()) {
                EXPECT_EQ(unit->hp(), 0) << name << " " << ToString(unit->id) << " was set up";
                EXPECT_FLOAT_EQ(unit->transform().localScale.x, 1.f);
                EXPECT_EQ(unit->characterSide, ref->side());
            }
    };
    expectBare(MapManager::Load(4, editor->grid), "Map Prefab", {"Danh_Gan_3@2,4"});
    expectBare(MapManager::LoadLevelBonus(3, editor->grid), "Level Bonus Prefab",
               {"Danh_Gan_1@0,1", "Danh_Gan_3@1,4"});
    // The same layout spawned for battle is set up: the difference is the authoring variant's.
    LevelPrefab* battle = MapManager::Spawn(0);
    ASSERT_NE(battle, nullptr);
    for (const auto& ref : battle->allSlots)
        if (const MainCharacter* unit = ref->content()) {
            EXPECT_GT(unit->hp(), 0);
        }
}

TEST_F(LevelEditorFixture, StepsThroughLevelsAndClearsTheBoardWhereALevelHasNoData) {
    LevelEditor& e = *editor;
    const struct {
        const char* step;
        std::function<void()> run;
        bool bonus;
        std::int32_t level;
        std::vector<std::string> units;
    } steps[] = {
        {"load 0", [&] { e.LoadLevel(); }, false, 0, {"Danh_Gan_1@1,3", "Danh_Gan_1@2,3"}},
        {"next", [&] { e.NextLevel(); }, false, 1, {"Danh_Xa_1@0,5"}},
        {"next: no data", [&] { e.NextLevel(); }, false, 2, {}},
        {"next", [&] { e.NextLevel(); }, false, 3, {"Danh_Gan_2@4,4"}},
        {"previous", [&] { e.PreviousLevel(); }, false, 2, {}},
        {"reset", [&] { e.grid.level = 0, e.LoadLevel(), e.Reset(); }, false, 0, {}},
        {"previous stops at 0", [&] { e.PreviousLevel(); }, false, 0, {"Danh_Gan_1@1,3", "Danh_Gan_1@2,3"}},
        {"bonus 3", [&] { e.LoadLevelBonus(); }, true, 3, {"Danh_Gan_1@0,1", "Danh_Gan_3@1,4"}},
        {"next bonus", [&] { e.NextBonusLevel(); }, true, 10, {"Danh_Gan_1@2,0", "Danh_Xa_2@3,5"}},
        {"next bonus: no data", [&] { e.NextBonusLevel(); }, true, 17, {}},
        {"previous bonus", [&] { e.PreviousBonusLevel(); }, true, 10, {"Danh_Gan_1@2,0", "Danh_Xa_2@3,5"}},
        {"previous bonus", [&] { e.PreviousBonusLevel(); }, true, 3, {"Danh_Gan_1@0,1", "Danh_Gan_3@1,4"}},
        {"previous bonus stops",
         [&] { e.PreviousBonusLevel(); },
         true,
         3,
         {"Danh_Gan_1@0,1", "Danh_Gan_3@1,4"}},
        {"reset bonus", [&] { e.ResetLevelBonus(); }, true, 3, {}},
        {"generate bonus", [&] { e.LoadLevelBonus(), e.GenerateLevelBonus(); }, true, 3, {}},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(s.bonus ? e.grid.bonusLevel : e.grid.level, s.level) << s.step;
        EXPECT_EQ(OnBoard(s.bonus ? static_cast<LevelPrefab*>(LevelEditor::BonusPrefab())
                                  : LevelEditor::MapPrefab()),
                  s.units)
            << s.step;
    }
    // The normal board was left alone by the bonus steps, and a generated bonus board is a fresh one.
    EXPECT_EQ(OnBoard(LevelEditor::MapPrefab()),
              (std::vector<std::string>{"Danh_Gan_1@1,3", "Danh_Gan_1@2,3"}));
    std::vector<LevelBonusPrefab*> bonusBoards;
    engine::SceneManager::ActiveScene()->FindObjectsOfType(bonusBoards, true);
    EXPECT_EQ(bonusBoards.size(), 1u);
}

TEST_F(LevelEditorFixture, AMissingBoardIsLoggedAndNothingElseHappens) {
    LevelEditor& e = *editor;
    const struct {
        const char* op;
        bool bonusBoard;  // the board taken away
        std::function<void()> run;
        const char* line;
    } cases[] = {
        {"load", false, [&] { e.LoadLevel(); }, "Khong co map prefab"},
        {"next", false, [&] { e.NextLevel(); }, "Khong co map prefab"},
        {"previous", false, [&] { e.PreviousLevel(); }, "Khong co map prefab"},
        {"reset", false, [&] { e.Reset(); }, "Khong co map prefab"},
        {"save", false, [&] { e.SaveLevelData(); }, "Khong co map prefab"},
        {"load bonus", true, [&] { e.LoadLevelBonus(); }, "Khong co map level bonus prefab"},
        {"next bonus", true, [&] { e.NextBonusLevel(); }, "Khong co map level bonus prefab"},
        {"previous bonus", true, [&] { e.PreviousBonusLevel(); }, "Khong co map level bonus prefab"},
        {"reset bonus", true, [&] { e.ResetLevelBonus(); }, "Khong co map level bonus prefab"},
        {"save bonus", true, [&] { e.SaveLevelBonusData(); }, "Khong co level bonus prefab"},
    };
    for (const auto& c : cases) {
        engine::SceneManager::LoadSceneNow("LevelEdit");
        e.grid.level = 1;
        e.grid.bonusLevel = 10;
        LevelPrefab* keep = c.bonusBoard ? LevelEditor::MapPrefab() : LevelEditor::BonusPrefab();
        engine::GameObject::DestroyImmediate(
            &(c.bonusBoard ? static_cast<LevelPrefab*>(LevelEditor::BonusPrefab()) : LevelEditor::MapPrefab())
                 ->gameObject());
        engine::test::LogCapture log;
        c.run();
        EXPECT_EQ(log.Count(c.line), 1) << c.op;
        EXPECT_EQ(log.Count("Khong co"), 1) << c.op;
        EXPECT_EQ(e.grid.level, 1) << c.op;
        EXPECT_EQ(e.grid.bonusLevel, 10) << c.op;
        EXPECT_EQ(e.grid.levelDatas.size(), 4u) << c.op;
        EXPECT_EQ(e.grid.levelBonusDatas.size(), 2u) << c.op;
        EXPECT_TRUE(OnBoard(keep).empty()) << c.op << ": the other board was touched";
    }
}

TEST_F(LevelEditorFixture, EditsRefuseWhatNoBoardCanHold) {
    LevelEditor& e = *editor;
    e.LoadLevel();
    const struct {
        ItemID id;
        int2 pos;
        const char* error;  // empty: accepted
    } cases[] = {
        {ItemID::Gold, {1, 4}, "not a melee or ranged unit"},
        {ItemID::Danh_Gan_1, {5, 3}, "outside the 5 x 6 board"},
        {ItemID::Danh_Gan_1, {0, -1}, "outside the 5 x 6 board"},
        {ItemID::Danh_Gan_1, {0, 2}, "player's rows"},
        {ItemID::Danh_Xa_10, {1, 3}, ""},  // replaces the unit standing there
    };
    for (const auto& c : cases) {
        const std::string error = e.Place(c.id, c.pos);
        if (*c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << ToString(c.id) << ": " << error;
        else
            EXPECT_EQ(error, "") << ToString(c.id);
    }
    EXPECT_EQ(OnBoard(LevelEditor::MapPrefab()),
              (std::vector<std::string>{"Danh_Xa_10@1,3", "Danh_Gan_1@2,3"}));
    EXPECT_NE(e.Remove({0, 4}).find("no unit stands on (0, 4)"), std::string::npos);
    EXPECT_NE(e.Remove({0, 6}).find("outside"), std::string::npos);
    e.LoadLevelBonus();
    EXPECT_EQ(e.Place(ItemID::Danh_Gan_2, {2, 0}), "") << "a bonus board holds both sides";
}

TEST_F(LevelEditorFixture, SavedBoardsComeBackAsPlacedAndTheRegistryStaysWhole) {
    LevelEditor& e = *editor;
    // Level 1 gets a second unit; level 7 and bonus level 24 have no entry yet and get one each.
    e.grid.level = 1;
    e.LoadLevel();
    ASSERT_EQ(e.Place(ItemID::Danh_Gan_4, {3, 3}), "");
    e.SaveLevelData();
    e.grid.level = 7;
    e.LoadLevel();
    ASSERT_EQ(e.Place(ItemID::Danh_Xa_3, {4, 5}), "");
    e.SaveLevelData();
    e.grid.bonusLevel = 24;
    e.GenerateLevelBonus();
    for (auto [id, pos] : {std::pair{ItemID::Danh_Gan_2, int2{3, 4}},
                           {ItemID::Danh_Gan_1, {0, 1}},
                           {ItemID::Danh_Gan_1, {1, 1}}})
        ASSERT_EQ(e.Place(id, pos), "");
    e.SaveLevelBonusData();
    const LevelEditor::SaveResult result = e.Save();
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();

    const Json saved = ReadJson(file);
    EXPECT_EQ(engine::test::ReadFile(file), saved.dump(1) + "\n") << "the file keeps its layout";
    EXPECT_EQ(saved["designerNote"], "kept as written");
    EXPECT_EQ(saved["levelDatas"][1]["note"], "keep");
    EXPECT_EQ(saved["levelDatas"][0], Registry()["levelDatas"][0]) << "an entry never saved is as it was";
    EXPECT_EQ(saved["levelDatas"][1]["doiHinh"], Formation({{"Danh_Xa_1", {0, 5}}, {"Danh_Gan_4", {3, 3}}}));
    ASSERT_EQ(saved["levelDatas"].size(), 5u);
    EXPECT_EQ(saved["levelDatas"][4], (Json{{"level", 7}, {"doiHinh", Formation({{"Danh_Xa_3", {4, 5}}})}}));
    ASSERT_EQ(saved["levelBonusDatas"].size(), 3u);
    EXPECT_EQ(saved["levelBonusDatas"][2],
              (Json{{"level", 24},
                    {"isLevelBoss", false},
                    {"levelBonusDoiHinh",
                     Formation({{"Danh_Gan_1", {0, 1}}, {"Danh_Gan_1", {1, 1}}, {"Danh_Gan_2", {3, 4}}})}}));
    EXPECT_EQ(saved["level"], 7);
    EXPECT_EQ(saved["bonusLevel"], 24);
    // The derived lists, recomputed: boss levels are 4 (and not the appended 7); goldMerge keeps its
    // own entry and adds the rest.
    ASSERT_EQ(saved["newListLevelBoss"].size(), 1u);
    EXPECT_EQ(saved["newListLevelBoss"][0]["level"], 4);
    EXPECT_EQ(saved["meelesMergeOrder"].size(), 10u);
    EXPECT_EQ(saved["rangesMergeOrder"].size(), 10u);
    EXPECT_EQ(saved["goldMerge"][0], (Json{{"item", "Danh_Gan_1"}, {"value", 300}}));
    EXPECT_EQ(saved["goldMerge"][1], (Json{{"item", "Danh_Gan_2"}, {"value", 704}}));
    EXPECT_EQ(saved["goldMerge"].size(), 20u);

    // Reopened, every saved board loads as it was placed.
    LevelEditor reopened = LevelEditor::Open(file);
    EXPECT_EQ(reopened.grid.newListLevelBoss.size(), 1u);
    engine::SceneManager::LoadSceneNow("LevelEdit");
    const struct {
        std::function<void()> load;
        bool bonus;
        std::vector<std::string> units;
    } loads[] = {
        {[&] { reopened.grid.level = 1, reopened.LoadLevel(); }, false, {"Danh_Xa_1@0,5", "Danh_Gan_4@3,3"}},
        {[&] { reopened.grid.level = 7, reopened.LoadLevel(); }, false, {"Danh_Xa_3@4,5"}},
        {[&] { reopened.grid.bonusLevel = 24, reopened.LoadLevelBonus(); },
         true,
         {"Danh_Gan_1@0,1", "Danh_Gan_1@1,1", "Danh_Gan_2@3,4"}},
    };
    for (const auto& l : loads) {
        l.load();
        EXPECT_EQ(OnBoard(l.bonus ? static_cast<LevelPrefab*>(LevelEditor::BonusPrefab())
                                  : LevelEditor::MapPrefab()),
                  l.units);
    }
}

TEST_F(LevelEditorFixture, ValidationOnlyLogsAndAnUnsavedBrokenEntryIsWrittenBackWhole) {
    // Level 3 lists two units but one slot, level 4 an identifier that is no unit.
    Json registry = Registry();
    registry["levelDatas"][2]["doiHinh"]["quanIDs"].push_back("Danh_Gan_1");
    registry["levelDatas"][3]["doiHinh"]["quanIDs"][0] = "Gold";
    WriteJson(file, registry);
    editor = LevelEditor::Open(file);
    editor->grid.bonusLevel = 10;
    editor->LoadLevelBonus();
    editor->SaveLevelBonusData();
    const LevelEditor::SaveResult result = editor->Save();
    EXPECT_EQ(result.error, "");
    // The validation lines lead the error lines the tool prints, each naming its entry.
    const auto count = [&](const std::string& words) {
        return std::count_if(result.errors.begin(), result.errors.end(),
                             [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    EXPECT_EQ(count("levelDatas[2] level 3: Sai level 3: "), 1);
    EXPECT_EQ(count("levelDatas[3] level 4: Sai quan ID level 4: "), 1);
    EXPECT_EQ(count("Sai bonus level"), 0);
    const Json saved = ReadJson(file);
    EXPECT_EQ(saved["levelDatas"][2], registry["levelDatas"][2]) << "the unpaired unit is not dropped";
    EXPECT_EQ(saved["newListLevelBoss"].size(), 1u) << "saved with its derived lists all the same";
}

TEST_F(LevelEditorFixture, TheToolRunsCommandsInOrderAndWritesOnlyOnSave) {
    if (!std::filesystem::exists(std::filesystem::path(ML_TEST_BIN_DIR) / "level-edit"))
        GTEST_SKIP() << "level-edit is not built";
    const std::string before = engine::test::ReadFile(file);
    const std::string on = "--file " + file.string() + " ";
    const struct {
        std::string arguments;
        int exitCode;
        const char* output;
    } runs[] = {
        {"", 2, "Usage"},
        {on + "fly", 2, "unknown command \"fly\""},
        {on + "place Gold 1 3", 2, "not a melee or ranged unit"},
        {on + "place Danh_Gan_1 9 3", 2, "not a column 0 to 4 and a row 0 to 5"},
        {on + "remove 1", 2, "remove needs X Y"},
        {on + "--level x load", 2, "--level"},
        {"--file " + (folder / "missing.json").string() + " load", 1, "missing.json"},
        {on + "load place Danh_Gan_1 0 1", 1, "player's rows"},
        {on + "--level 0 load show", 0, "3 | .           Danh_Gan_1  Danh_Gan_1"},
        {on + "--bonus 3 load-bonus next-bonus show", 0, "Level Bonus Prefab, bonus level 10"},
    };
    for (const auto& run : runs) {
        const RunResult result = RunProgram("level-edit", run.arguments);
        EXPECT_EQ(result.exitCode, run.exitCode) << run.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(run.output), std::string::npos) << run.arguments << "\n"
                                                                     << result.output;
    }
    EXPECT_EQ(engine::test::ReadFile(file), before) << "nothing asked for save";

    Json broken = Registry();
    broken["levelDatas"][0]["doiHinh"]["quanSlots"][0]["x"] = 7;
    WriteJson(folder / "broken.json", broken);
    const RunResult bad = RunProgram("level-edit", "--file " + (folder / "broken.json").string() + " load");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("broken.json: levelDatas[0].doiHinh.quanSlots[0]"), std::string::npos)
        << bad.output;

    const RunResult saved =
        RunProgram("level-edit", on + "--level 0 load place Danh_Gan_3 2 4 remove 1 3 save");
    EXPECT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_EQ(ReadJson(file)["levelDatas"][0]["doiHinh"],
              Formation({{"Danh_Gan_1", {2, 3}}, {"Danh_Gan_3", {2, 4}}}));
}
