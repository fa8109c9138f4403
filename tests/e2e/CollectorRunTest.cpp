// The game's analytics end to end: the built game, headless, plays its first battles with a
// collector on 127.0.0.1 (set in the data folder's services settings), and the collector's report
// (tools/events) shows those levels started and won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/LocalCollector.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

TEST(CollectorRun, TheFirstBattlesReachTheCollectorAndItsReport) {
    const ScratchFolder scratch{"ml-e2e-collector"};
    engine::test::LocalCollector collector(scratch.path, 0, std::chrono::seconds(120));
    ASSERT_TRUE(collector.Listening());
    const fs::path data = scratch.path / "data";
    fs::create_directories(data);
    std::ofstream(data / "services.json") << nlohmann::json{{"collector", collector.Url()}}.dump();
    // Battle at 9 s (won by about 21 s), the spin's plain reward at 27 s, the next battle at 36 s.
    const fs::path script = scratch.path / "battles.txt";
    std::ofstream(script) << "9 tap 270 918\n27 tap 270 922\n36 tap 270 918\n";

    const RunResult run = RunGame("--headless --seed 2 --seconds 60 --data-dir " + data.string() +
                                  " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("level_win 0"), std::string::npos) << run.output;
    EXPECT_GT(collector.Batches(), 0);

    const fs::path report = scratch.path / "report.json";
    const RunResult events = RunProgram(
        "events", "--db " + (scratch.path / "events.sqlite").string() + " --json " + report.string());
    ASSERT_EQ(events.exitCode, 0) << events.output;
    std::ifstream in(report);
    const auto figures = nlohmann::json::parse(in);
    const auto& levels = figures.at("levels");
    ASSERT_GE(levels.size(), 2u) << events.output;
    EXPECT_EQ(levels[0].at("level"), 0);
    EXPECT_EQ(levels[0].at("starts"), 1) << events.output;
    EXPECT_EQ(levels[0].at("wins"), 1) << events.output;
    EXPECT_EQ(levels[0].at("firstWins"), 1) << events.output;
    EXPECT_EQ(levels[1].at("level"), 1);
    EXPECT_EQ(levels[1].at("starts"), 1) << events.output;
    // Every event the game logged locally reached the collector once.
    std::ifstream local(data / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(local, line);) ++lines;
    EXPECT_EQ(collector.db.Count(), lines);
    EXPECT_EQ(fs::file_size(data / "analytics-outbox.jsonl"), 0u);
}
