// The game on broken content: a copy of the shipped content with one skeleton broken (a unit's, or a
// skill item's). The game names the file and the fault in one line, leaves that unit or item out and
// plays on; the content check refuses the same content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Works on a private copy of the assets named after the process id, so the shipped files are never
// written and test processes running side by side keep apart.
struct BrokenContent : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ml-broken-" + std::to_string(::getpid()));
    void SetUp() override {
        // Clears what a killed process with the same id may have left: the recursive copy has no
        // overwrite option and would fail on files that already exist.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(ML_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(BrokenContent, ABrokenSkeletonLeavesItsUnitOutInsteadOfStoppingTheGame) {
    const fs::path skeleton = dir / "assets" / "skeletons" / "Danh_Gan_1.json";
    std::ifstream in(skeleton);
    const std::string shipped{std::istreambuf_iterator<char>(in), {}};
    // Each text is built from the intact skeleton read above, before anything is overwritten, so
    // the faults do not pile up from case to case. The fault strings are fragments the game and
    // the content check must both print.
    const struct {
        const char* what;
        std::function<std::string()> text;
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
             s["bones"][3]["parent"] = "nope";
             return s.dump();
         },
         "parent \"nope\" not found"},
        {"a parent cycle",
         [&] {
             Json s = Json::parse(shipped);
             // This makes a cycle as long as bone 2 descends from bone 1 in the shipped skeleton:
             // bone 1 then hangs from bone 2, whose ancestors lead back to bone 1.
             s["bones"][1]["parent"] = s["bones"][2]["name"];
             return s.dump();
         },
         "is its own ancestor (the parents form a cycle)"},
    };
    const fs::path script = dir / "battle.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the game opens it.
    std::ofstream(script) << "9 tap 270 918\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(skeleton, std::ios::trunc) << c.text();
        // Without the old profile the game starts at level 0 again, which the "level_win 0" and
        // "level_lose 0" checks below depend on.
        fs::remove_all(dir / "data");
        const RunResult run =
            RunGame("--no-render --seed 2 --seconds 12 --assets " + (dir / "assets").string() +
                    " --data-dir " + (dir / "data").string() + " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t line = run.output.find(c.fault);
        ASSERT_NE(line, std::string::npos) << run.output;
        // Cuts out the whole line around the fault, to prove that the fault and its consequence
        // are reported together. On the first line of output rfind gives npos, and adding 1 wraps
        // it to 0, the right start. If no newline follows, the oversized count is clipped to the
        // end of the text.
        const size_t start = run.output.rfind('\n', line) + 1;
        const std::string said = run.output.substr(start, run.output.find('\n', line) - start);
        EXPECT_NE(said.find("Danh_Gan_1 is left out"), std::string::npos) << "one line: " << said;
        // Level 1's only enemy is that unit: the battle is decided at once instead of never.
        EXPECT_TRUE(run.output.find("level_win 0") != std::string::npos ||
                    run.output.find("level_lose 0") != std::string::npos)
            << run.output;

        // The content check reads the same broken copy but must fail where the game carries on,
        // naming the unit's field as well as the fault.
        const RunResult check = RunProgram("content-check", "--assets " + (dir / "assets").string());
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find("Danh_Gan_1: field \"spineData.dataAsset\" does not load: "),
                  std::string::npos)
            << check.output;
        EXPECT_NE(check.output.find(c.fault), std::string::npos) << check.output;
    }
}

TEST_F(BrokenContent, ABrokenSkillSkeletonLeavesItsSkillOutInsteadOfStoppingTheGame) {
    const fs::path script = dir / "battle.txt";
    std::ofstream(script) << "9 tap 270 918\n";
    const std::string assets = " --assets " + (dir / "assets").string();
    const std::string data = " --data-dir " + (dir / "data").string();
    // Item and skill differ in the last case: the Skill_ICE_Hit skeleton is reached through the
    // ICE skill, so that is the skill to unlock.
    const struct {
        const char* item;
        const char* skill;  // the one that shows it, unlocked for the battle
    } cases[] = {{"CAB", "CAB"}, {"GUN", "GUN"}, {"ICE", "ICE"}, {"Skill_ICE_Hit", "ICE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const fs::path skeleton = dir / "assets" / "skeletons" / (std::string(c.item) + ".json");
        // Read inside a lambda so that the input stream is closed before the same file is
        // truncated. The intact text is kept to restore the file at the end of the case.
        const std::string shipped = [&] {
            std::ifstream in(skeleton);
            return std::string{std::istreambuf_iterator<char>(in), {}};
        }();
        std::ofstream(skeleton, std::ios::trunc) << shipped.substr(0, shipped.size() / 2);
        fs::remove_all(dir / "data");
        // A two-frame run creates a fresh profile for savetool to edit. It has to come after the
        // data folder is removed and before the unlock.
        ASSERT_EQ(RunGame("--no-render --frames 2" + assets + data).exitCode, 0);
        ASSERT_EQ(RunProgram("savetool", std::string("skill ") + c.skill + " unlock" + data).exitCode, 0);

        const RunResult run = RunGame("--no-render --seed 2 --seconds 30" + assets + data +
                                      " --input-script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The leading "; " pins the start of the name, so a longer item name that merely ends in
        // the same letters does not match.
        EXPECT_NE(run.output.find(std::string("; ") + c.item + " is left out"), std::string::npos)
            << run.output;
        EXPECT_TRUE(run.output.find("level_win 0") != std::string::npos ||
                    run.output.find("level_lose 0") != std::string::npos)
            << "the battle is fought without the item: " << run.output;

        const RunResult check = RunProgram("content-check", assets);
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find("skeletons/" + std::string(c.item) + ".json: the file: does not load: "),
                  std::string::npos)
            << check.output;
        // Puts the skeleton back, so the next case has a single broken item and its messages
        // cannot come from this one.
        std::ofstream(skeleton, std::ios::trunc) << shipped;
    }
}
