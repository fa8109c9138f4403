#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

// What the game says about the battle, without the wall-clock seconds of the result lines.
struct BattleLog {
    std::vector<std::string> boards;  // "Board level L: player ...; enemy ..."
    std::vector<std::string> events;  // level_start / level_win / level_lose / Reward, in order
};

BattleLog Read(const std::string& output) {
    BattleLog log;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Board level ", 0) == 0) log.boards.push_back(line);
        for (const char* word : {"level_start ", "level_win ", "level_lose "})
            if (line.rfind(word, 0) == 0) {
                std::istringstream words(line);
                std::string name, level;
                words >> name >> level;
                log.events.push_back(name + " " + level);
            }
        if (line.rfind("Reward ", 0) == 0) log.events.push_back(line);
    }
    return log;
}

// The player's part of a board line: the next level's enemies differ.
std::string PlayerSide(const std::string& board) {
    const size_t from = board.find(": player "), to = board.find("; enemy ", from);
    return board.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

struct BattleRun : ::testing::Test {
    const ScratchFolder scratch{"ml-e2e-battle"};
    const fs::path& dir = scratch.path;
    fs::path script;
    void SetUp() override {
        script = dir / "battle.txt";
        // The start-up wait and the loader's fade are over by 9 s: the Battle button's centre. The
        // battle is won by 21 s and the lucky spin opens 3.5 s later; at 27 s its no-thanks line
        // (shown 2 s after the spin) takes the plain reward.
        std::ofstream(script) << "9 tap 270 918\n27 tap 270 922\n";
    }

    RunResult Play(const std::string& data) {
        return RunGame("--no-tutorial --headless --seed 2 --seconds 45 --data-dir " + (dir / data).string() +
                       " --input-script " + script.string());
    }
    nlohmann::json Saved(const std::string& data) {
        const RunResult show = RunProgram("savetool", "show --data-dir " + (dir / data).string());
        EXPECT_EQ(show.exitCode, 0) << show.output;
        return nlohmann::json::parse(show.output, nullptr, false);
    }
};

}  // namespace

TEST_F(BattleRun, TheBattleButtonRunsABattleToItsEndAndTheNextLevelBringsTheFormationBack) {
    const RunResult run = Play("one");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const BattleLog log = Read(run.output);

    ASSERT_EQ(log.events, (std::vector<std::string>{"level_start 0", "level_win 0", "Reward 1300"}))
        << run.output;
    EXPECT_NE(run.output.find("Clean up scene"), std::string::npos);
    ASSERT_EQ(log.boards.size(), 2u) << "the scene reloads once for the next battle\n" << run.output;
    EXPECT_EQ(log.boards[0].rfind("Board level 0: player Danh_Gan_1 (2, 0), Danh_Xa_1 (4, 0);", 0), 0u)
        << log.boards[0];
    EXPECT_EQ(log.boards[1].rfind("Board level 1:", 0), 0u) << log.boards[1];
    EXPECT_EQ(PlayerSide(log.boards[1]), PlayerSide(log.boards[0])) << "units lost in the battle come back";

    const nlohmann::json saved = Saved("one");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["items"].value("PlayingLevel", 0), 1) << "the win advanced the level";
    EXPECT_EQ(saved["items"].value("Gold", 0), 512 + 1300) << "a new profile's gold and the level-1 reward";
}

TEST_F(BattleRun, TheSameSeedFightsTheSameBattle) {
    const RunResult one = Play("one"), two = Play("two");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    ASSERT_EQ(two.exitCode, 0) << two.output;
    const BattleLog a = Read(one.output), b = Read(two.output);
    EXPECT_FALSE(a.events.empty());
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.boards, b.boards);
    EXPECT_EQ(Saved("one")["items"], Saved("two")["items"]);
}
