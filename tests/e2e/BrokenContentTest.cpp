// The game on broken content: a copy of the shipped content with one file broken. A broken skeleton
// (a unit's, or a skill item's) is named with its file and fault in one line and its unit or item is
// left out; a battle that can then not be built (a level's enemy left out, the unit configurations or
// the level registry unreadable, no level) is not fought, won or paid: the error names the file and
// the field, the notice opens and the profile keeps its level, gold and formation. The content check
// refuses the same content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Gives a test its own copy of the assets, so a file can be broken without touching ML_ASSETS_DIR.
// The process id in the folder name, such as ml-broken-4242, keeps test programs running side by
// side apart. Tests within one process use the same path one after another.
struct BrokenContent : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ml-broken-" + std::to_string(::getpid()));
    void SetUp() override {
        // Leftovers of a run that ended before TearDown must go first: without an overwrite option
        // fs::copy reports an error on a file that already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Copying a folder creates just the last part of the target path, so dir itself has to
        // exist by now.
        fs::copy(ML_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

// Damages one unit's skeleton in four ways, from text that is no JSON to bones that parse but form
// no tree. The game must still end normally and name the fault, and the content check must refuse
// the same files.
TEST_F(BrokenContent, ABrokenSkeletonLeavesItsUnitOutInsteadOfStoppingTheGame) {
    const fs::path skeleton = dir / "assets" / "skeletons" / "Danh_Gan_1.json";
    std::ifstream in(skeleton);
    // Read once, before the first case overwrites the file. Each case builds its text from this
    // intact copy, so the faults do not add up and the file need not be restored between cases.
    const std::string shipped{std::istreambuf_iterator<char>(in), {}};
    const struct {
        const char* what;
        // Called in the loop, when the case's turn comes. The lambdas hold shipped by reference,
        // so it has to be declared before the table and outlive it.
        std::function<std::string()> text;
        // Looked for in the game's output and in the content check's, so both must word the fault
        // alike.
        const char* fault;
    } cases[] = {
        {"a cut file", [&] { return shipped.substr(0, shipped.size() / 2); }, "Danh_Gan_1.json:1:"},
        {"no bones",
         [&] {
             Json s = Json::parse(shipped);
             s.erase("bones");
             return s.dump();
         },
         "skeletons/Danh_Gan_1.json: field \"bones\" is missing"},
        {"an unknown parent",
         [&] {
             Json s = Json::parse(shipped);
             // The name is one that no bone carries; the rest of the skeleton stays valid, so the
             // parent lookup is what fails.
             s["bones"][3]["parent"] = "nope";
             return s.dump();
         },
         "parent \"nope\" not found"},
        {"a parent cycle",
         [&] {
             Json s = Json::parse(shipped);
             // The loop closes because bones[2] already descends from bones[1] in the shipped
             // skeleton. If the bones are exported in another order, this case needs other
             // indices.
             s["bones"][1]["parent"] = s["bones"][2]["name"];
             return s.dump();
         },
         "is its own ancestor (the parents form a cycle)"},
    };
    const fs::path script = dir / "battle.txt";
    // The line taps the Battle button 9 seconds in. The unnamed stream closes at the end of the
    // statement, so the script is complete on disk before the game opens it.
    std::ofstream(script) << "9 tap 270 918\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(skeleton, std::ios::trunc) << c.text();
        // A new profile for each case: the check below on Danh_Gan_1 at (2, 3) relies on the first
        // level being the one played.
        fs::remove_all(dir / "data");
        const RunResult run =
            RunGame("--no-tutorial --no-render --seed 2 --seconds 12 --assets " + (dir / "assets").string() +
                    " --data-dir " + (dir / "data").string() + " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t line = run.output.find(c.fault);
        // An ASSERT, because the position is used for the cutting below.
        ASSERT_NE(line, std::string::npos) << run.output;
        // Goes back from the fault to the start of its line. If there is no newline before it,
        // rfind gives npos, and npos + 1 wraps to 0, the start of the output.
        const size_t start = run.output.rfind('\n', line) + 1;
        // With the output "a\nbad\n" and the fault "bad", line is 2, start is 2 and the next
        // newline is at 5, so three characters are taken. Without a closing newline the count is
        // huge and substr stops at the end of the text.
        const std::string said = run.output.substr(start, run.output.find('\n', line) - start);
        EXPECT_NE(said.find("Danh_Gan_1 is left out"), std::string::npos) << "one line: " << said;
        // Level 1's only enemy is that unit: without it there is no battle to fight, nor to win.
        EXPECT_NE(run.output.find("The battle cannot be fought: Danh_Gan_1 at (2, 3) cannot be made: "),
                  std::string::npos)
            << run.output;
        // The refusal must come before the battle is logged as started, not after.
        EXPECT_EQ(run.output.find("level_start"), std::string::npos) << run.output;

        const RunResult check = RunProgram("content-check", "--assets " + (dir / "assets").string());
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find("Danh_Gan_1: field \"spineData.dataAsset\" does not load: "),
                  std::string::npos)
            << check.output;
        EXPECT_NE(check.output.find(c.fault), std::string::npos) << check.output;
    }
}

// Cuts the skeleton of one skill item at a time and plays a battle with its skill unlocked. Unlike
// a missing enemy, a missing skill item does not prevent the battle, so here the fight has to
// reach a result.
TEST_F(BrokenContent, ABrokenSkillSkeletonLeavesItsSkillOutInsteadOfStoppingTheGame) {
    const fs::path script = dir / "battle.txt";
    std::ofstream(script) << "9 tap 270 918\n";
    const std::string assets = " --assets " + (dir / "assets").string();
    const std::string data = " --data-dir " + (dir / "data").string();
    const struct {
        const char* item;
        const char* skill;  // the one that shows it, unlocked for the battle
    } cases[] = {{"CAB", "CAB"}, {"GUN", "GUN"}, {"ICE", "ICE"}, {"Skill_ICE_Hit", "ICE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const fs::path skeleton = dir / "assets" / "skeletons" / (std::string(c.item) + ".json");
        // The lambda's stream is closed before the file is truncated below. The text is kept to
        // put the file back at the end of the case.
        const std::string shipped = [&] {
            std::ifstream in(skeleton);
            return std::string{std::istreambuf_iterator<char>(in), {}};
        }();
        std::ofstream(skeleton, std::ios::trunc) << shipped.substr(0, shipped.size() / 2);
        fs::remove_all(dir / "data");
        // The data folder was just removed, so this short run makes the profile that savetool then
        // edits. It already runs on the broken skeleton and must still exit with 0.
        ASSERT_EQ(RunGame("--no-render --frames 2" + assets + data).exitCode, 0);
        ASSERT_EQ(RunProgram("savetool", std::string("skill ") + c.skill + " unlock" + data).exitCode, 0);

        const RunResult run = RunGame("--no-tutorial --no-render --seed 2 --seconds 30" + assets + data +
                                      " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The leading "; " ties the match to the whole item name, so a longer name that ends in
        // the same letters would not pass for it.
        EXPECT_NE(run.output.find(std::string("; ") + c.item + " is left out"), std::string::npos)
            << run.output;
        // Winning or losing are both fine. What counts is that the first battle, started at 9
        // seconds, comes to an end within the 30 seconds of the run.
        EXPECT_TRUE(run.output.find("level_win 0") != std::string::npos ||
                    run.output.find("level_lose 0") != std::string::npos)
            << "the battle is fought without the item: " << run.output;

        const RunResult check = RunProgram("content-check", assets);
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find("skeletons/" + std::string(c.item) + ".json: the file: does not load: "),
                  std::string::npos)
            << check.output;
        // Each case must have one broken file. Without this, ICE would still be cut when
        // Skill_ICE_Hit is tested, and the two faults could not be told apart.
        std::ofstream(skeleton, std::ios::trunc) << shipped;
    }
}

namespace {
// What a battle that was refused must leave as it was.
struct Kept {
    // Zero also stands for a value the profile does not hold, as Profile reads both with 0 as the
    // default.
    int level = 0, gold = 0;
    Json formation;
    // Compares the three members in turn; the formation is compared as JSON, by its whole content.
    bool operator==(const Kept&) const = default;
};

// Reads the profile through savetool, in a process of its own, so the comparison sees what is
// stored on disk. A profile without "items" or "doiHinh" makes at() throw, which fails the test.
Kept Profile(const fs::path& data) {
    const RunResult show = RunProgram("savetool", "show --data-dir " + data.string());
    EXPECT_EQ(show.exitCode, 0) << show.output;
    // Text printed before the JSON is skipped. The rest must be one JSON document, as parse throws
    // on trailing text.
    const size_t json = show.output.find('{');
    // The empty result has gold 0, so the test's ASSERT on 5000 stops it before the null formation
    // is used.
    if (json == std::string::npos) return {};
    const Json profile = Json::parse(show.output.substr(json));
    return {profile.at("items").value("PlayingLevel", 0), profile.at("items").value("Gold", 0),
            profile.at("doiHinh")};
}
}  // namespace

// Breaks the unit configurations or the level registry in one way per case, then presses Battle
// and the purchases. One profile serves the whole table and must come out of each run as it went
// in.
TEST_F(BrokenContent, ABattleThatCannotBeBuiltIsNotFoughtWonOrPaid) {
    const fs::path units = dir / "assets" / "data" / "Managers" / "CharacterDataManager.json";
    const fs::path levels = dir / "assets" / "data" / "Managers" / "GridCreator.json";
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // Both texts are taken before the first case writes, and serve as the starting point and as
    // the text to restore.
    const std::string shippedUnits = read(units), shippedLevels = read(levels);
    const struct {
        const char* what;
        // Refers to units or levels above; the loop compares it with units to pick the matching
        // shipped text.
        const fs::path& file;
        std::function<void(Json&)> change;
        std::string fault;  // in the game's error line and in the content check's report
        // Instead of `change`, where the file is no JSON any more.
        std::function<std::string(const std::string&)> text = {};
    } cases[] = {
        {"the unit configurations cut",
         units,
         {},
         "CharacterDataManager.json:",
         [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"the unit configurations emptied",
         units,
         {},
         "CharacterDataManager.json",
         [](const std::string&) { return std::string(); }},
        {"a unit missing a field", units, [](Json& d) { d["meelesMergerOrder"][0].erase("baseHP"); },
         "meelesMergerOrder[0] Danh_Gan_1: field \"baseHP\" is missing"},
        {"a unit of an unknown id", units, [](Json& d) { d["meelesMergerOrder"][0]["id"] = "Danh_Gan_42"; },
         "meelesMergerOrder[0]: field \"id\" names no ItemID: \"Danh_Gan_42\""},
        {"a unit that cannot walk", units, [](Json& d) { d["rangesMergerOrder"][3]["moveSpeed"] = 0; },
         "rangesMergerOrder[3] Danh_Xa_4: field \"moveSpeed\" must be above 0, not 0"},
        {"an enemy without its skeleton reference", units,
         [](Json& d) { d["meelesMergerOrder"][0].erase("spineData"); },
         "Danh_Gan_1: field \"spineData.dataAsset\" is missing"},
        {"an enemy of an id no unit has", levels,
         [](Json& d) { d["levelDatas"][0]["doiHinh"]["quanIDs"][0] = 1399; }, "1399"},
        {"no levels", levels, [](Json& d) { d["levelDatas"] = Json::array(); },
         "GridCreator.json: the file: field \"levelDatas\" is empty"},
        {"a bonus level of -1", levels, [](Json& d) { d["levelBonusDatas"][0]["level"] = -1; },
         "levelBonusDatas[0]"},
    };
    // A profile of its own to keep: more gold than a purchase costs, the two starting units.
    const fs::path data = dir / "data";
    // Two frames are enough to create the profile. It is made before the first file is broken.
    ASSERT_EQ(RunGame("--no-render --frames 2 --data-dir " + data.string()).exitCode, 0);
    ASSERT_EQ(RunProgram("savetool", "set Gold 5000 --data-dir " + data.string()).exitCode, 0);
    // Taken once and not renewed, so a change that slips in during one case also shows in the
    // cases after it.
    const Kept before = Profile(data);
    ASSERT_EQ(before.gold, 5000);
    // With an empty formation, "unchanged" would not show whether units were lost.
    ASSERT_FALSE(before.formation.at("quanIDs").empty());

    // Battle, both purchases and Battle again, the first ones under the notice, the others after it.
    const fs::path script = dir / "presses.txt";
    // Battle is at (270, 918), the two purchases at (85, 880) and (455, 880). The tap at 10
    // seconds comes between the presses under the notice and those after it.
    std::ofstream(script) << "9 tap 270 918\n9.3 tap 85 880\n9.6 tap 455 880\n10 tap 475 325\n"
                             "10.5 tap 85 880\n11 tap 455 880\n11.5 tap 270 918\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& shipped = c.file == units ? shippedUnits : shippedLevels;
        // A case must give either text or change: calling an empty std::function throws. Text is
        // asked first, since the cut and emptied cases leave change empty.
        if (c.text) {
            std::ofstream(c.file, std::ios::trunc) << c.text(shipped);
        } else {
            // Parsed anew from the shipped text, so the change of an earlier case is not carried
            // along.
            Json doc = Json::parse(shipped);
            c.change(doc);
            std::ofstream(c.file, std::ios::trunc) << doc.dump();
        }
        const RunResult run =
            RunGame("--no-tutorial --no-render --seed 2 --seconds 16 --assets " + (dir / "assets").string() +
                    " --data-dir " + data.string() + " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t line = run.output.find("The battle cannot be fought: ");
        ASSERT_NE(line, std::string::npos) << run.output;
        // From the message to the end of its line, so the fault has to stand in the same line as
        // the refusal.
        const std::string said = run.output.substr(line, run.output.find('\n', line) - line);
        EXPECT_NE(said.find(c.fault), std::string::npos) << said;
        for (const char* never : {"level_start", "level_win", "level_lose", "Reward "})
            EXPECT_EQ(run.output.find(never), std::string::npos) << never << " in\n" << run.output;
        // With 5000 gold a purchase could be paid for, so one that was let through would show here
        // as less gold.
        EXPECT_EQ(Profile(data), before) << "level, gold and formation as they were";

        const RunResult check = RunProgram("content-check", "--assets " + (dir / "assets").string());
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find(c.fault), std::string::npos) << check.output;
        // The cases use two files. Left broken, the unit configurations would also cause the
        // refusal in the level cases and hide what those test.
        std::ofstream(c.file, std::ios::trunc) << shipped;
    }
}

TEST_F(BrokenContent, ABrokenStringTableIsNamedAndTheGamePlaysOnInEnglish) {
    const fs::path chinese = dir / "assets" / "text" / "zh-Hans.json";
    std::ofstream(chinese, std::ios::trunc) << "{\"spin.claim\": ";
    const std::string assets = " --assets " + (dir / "assets").string();
    const RunResult run = RunGame("--headless --seed 2 --seconds 10 --lang zh-Hans" + assets +
                                  " --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("zh-Hans.json:1:"), std::string::npos) << "the file and its place\n"
                                                                     << run.output;
    const RunResult check = RunProgram("content-check", assets);
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find("zh-Hans.json"), std::string::npos) << check.output;
}

// content-check --write stores derived lists that went stale and then reports only real mistakes;
// on a clean registry it writes the same lists and says so, and a real mistake is named either way.
TEST_F(BrokenContent, WriteStoresStaleListsAndNamesOnlyRealMistakes) {
    const fs::path grid = dir / "assets" / "data" / "Managers" / "GridCreator.json";
    // The reference for the whole test: cases change a copy of it, and the lists that --write
    // stores are compared with it.
    const Json shipped = Json::parse(std::ifstream(grid));
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        int exitCode;
        const char* said;
    } cases[] = {
        {"nothing changed", [](Json&) {}, 0, "content is clean"},
        {"a stale list", [](Json& g) { g["goldMerge"] = Json::array(); }, 0, "content is clean"},
        {"a slot off the board", [](Json& g) { g["levelDatas"][0]["doiHinh"]["quanSlots"][0]["x"] = 9; }, 1,
         "quanSlots"},
        {"a stale list and a slot off the board",
         [](Json& g) {
             g["goldMerge"] = Json::array();
             // Together with the emptied list, this shows that a real mistake does not keep the
             // stale list from being written.
             g["levelDatas"][0]["doiHinh"]["quanSlots"][0]["x"] = 9;
         },
         1, "quanSlots"},
    };
    for (const auto& c : cases) {
        // content-check --write rewrites the file itself, so each case starts from the parsed
        // original and not from what is on disk.
        Json changed = shipped;
        c.change(changed);
        std::ofstream(grid, std::ios::trunc) << changed.dump(1);
        const RunResult check = RunProgram("content-check", "--write --assets " + (dir / "assets").string());
        EXPECT_EQ(check.exitCode, c.exitCode) << c.what << "\n" << check.output;
        EXPECT_NE(check.output.find(c.said), std::string::npos) << c.what << "\n" << check.output;
        EXPECT_EQ(check.output.find("out of date"), std::string::npos)
            << c.what << ": stale lists are written\n"
            << check.output;
        // Holds for the failing cases too: goldMerge must be derived again exactly as shipped,
        // whatever the exit code.
        EXPECT_EQ(Json::parse(std::ifstream(grid))["goldMerge"], shipped["goldMerge"]) << c.what;
    }
}
