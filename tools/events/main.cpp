// events: the level curve as players meet it, from the analytics collector's database or from a
// game's own log of events (a JSON-lines file, "analytics.jsonl" in its data folder):
//   events (--db events.sqlite | --log analytics.jsonl) [--model first-try.json] [--json FILE]
// Per level: battles started, won and lost, win rate, median battle time, gold earned and spent,
// videos watched, and the players' first-try win rate beside the simulator's (--model: the per-level
// figures of `simulate --json`, such as tools/levels/first_try.json of the shipped fit). Then the
// levels where play and model differ most.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "LevelTally.h"
#include "collector/EventDb.h"

namespace {
// "run-sequence" into its two parts.
void SplitId(const std::string& id, ReportEvent& out) {
    const auto dash = id.rfind('-');
    out.run = id.substr(0, dash);
    out.sequence = dash == std::string::npos ? 0 : std::atoll(id.c_str() + dash + 1);
}

std::string Rate(double rate) {
    if (rate < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", rate * 100);
    return text;
}

std::string Seconds(double seconds) {
    if (seconds < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// level -> first-try rate of the model.
std::map<int, double> ReadModel(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot open");
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("levels") || !json["levels"].is_array())
        throw std::runtime_error(file + ": expected the figures of simulate --json ({\"levels\": [...]})");
    std::map<int, double> model;
    for (const auto& entry : json["levels"]) {
        if (!entry.is_object() || !entry.value("level", nlohmann::json()).is_number_integer()) continue;
        const double runs = entry.value("runs", 0.0), first = entry.value("firstWins", 0.0);
        if (runs > 0) model[entry["level"].get<int>()] = first / runs;
    }
    return model;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Per-level figures of Merge Legion play from analytics events", "events"};
    std::string db, log, model, jsonOut;
    int worst = 5;
    auto* dbOption = app.add_option("--db", db, "the collector's SQLite database");
    auto* logOption = app.add_option("--log", log, "a game's analytics.jsonl");
    dbOption->excludes(logOption);
    app.add_option("--model", model, "simulate --json figures to compare first tries with");
    app.add_option("--json", jsonOut, "also write the figures to this file");
    app.add_option("--worst", worst, "how many levels to list where play and model differ most")
        ->check(CLI::Range(0, 1000));
    CLI11_PARSE(app, argc, argv);
    if (db.empty() == log.empty()) {
        std::cerr << "events: give --db or --log\n";
        return 2;
    }

    LevelTally tally;
    std::int64_t total = 0;
    try {
        if (!db.empty()) {
            collector::EventDb store(db);
            store.ForEach([&](const collector::StoredEvent& stored) {
                if (stored.kind == "attribution") return;  // a copy of an event counted already
                ReportEvent e{stored.user, "", stored.name, stored.ts, 0, stored.params};
                SplitId(stored.id, e);
                tally.Add(std::move(e));
                total += stored.kind == "event";
            });
        } else {
            std::ifstream in(log);
            if (!in) throw std::runtime_error(log + ": cannot open");
            std::string line;
            int lineNumber = 0, bad = 0;
            while (std::getline(in, line)) {
                ++lineNumber;
                collector::StoredEvent stored;
                if (line.empty()) continue;
                if (const std::string error = collector::EventDb::ParseLine(line, stored); !error.empty()) {
                    if (++bad <= 5)
                        std::cerr << "events: " << log << ":" << lineNumber << ": " << error << "\n";
                    continue;
                }
                if (stored.kind == "attribution") continue;  // a copy of an event counted already
                ReportEvent e{stored.user, "", stored.name, stored.ts, 0, stored.params};
                SplitId(stored.id, e);
                tally.Add(std::move(e));
                total += stored.kind == "event";
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "events: " << e.what() << "\n";
        return 1;
    }
    std::map<int, double> modelRates;
    if (!model.empty()) {
        try {
            modelRates = ReadModel(model);
        } catch (const std::exception& e) {
            std::cerr << "events: " << e.what() << "\n";
            return 1;
        }
    }

    const auto levels = tally.Count();
    std::printf("%lld events\n", static_cast<long long>(total));
    std::printf("%5s %6s %5s %6s %6s %8s %8s %8s %6s %6s %6s\n", "level", "starts", "wins", "losses", "win%",
                "median s", "gold+", "gold-", "videos", "first", "model");
    nlohmann::json out = nlohmann::json::array();
    std::vector<std::pair<double, int>> gaps;
    for (const auto& [level, f] : levels) {
        if (level < 0) continue;
        const auto found = modelRates.find(level);
        const double modelRate = found == modelRates.end() ? -1 : found->second;
        // Levels are counted from 0 and shown plus 1.
        std::printf("%5d %6d %5d %6d %6s %8s %8lld %8lld %6d %6s %6s\n", level + 1, f.starts, f.wins,
                    f.losses, Rate(f.WinRate()).c_str(), Seconds(f.MedianTime()).c_str(),
                    static_cast<long long>(f.goldEarned), static_cast<long long>(f.goldSpent), f.videos,
                    Rate(f.FirstTryRate()).c_str(), Rate(modelRate).c_str());
        if (modelRate >= 0 && f.firstTries > 0)
            gaps.push_back({std::fabs(f.FirstTryRate() - modelRate), level});
        out.push_back({{"level", level},
                       {"starts", f.starts},
                       {"wins", f.wins},
                       {"losses", f.losses},
                       {"medianSeconds", f.MedianTime()},
                       {"goldEarned", f.goldEarned},
                       {"goldSpent", f.goldSpent},
                       {"videos", f.videos},
                       {"firstTries", f.firstTries},
                       {"firstWins", f.firstWins},
                       {"modelFirstTry", modelRate}});
    }
    if (!modelRates.empty()) {
        std::sort(gaps.begin(), gaps.end(), std::greater<>());
        std::printf("levels where play and model differ most (first-try win rate):\n");
        for (int i = 0; i < worst && i < static_cast<int>(gaps.size()); ++i) {
            const int level = gaps[static_cast<std::size_t>(i)].second;
            std::printf("  level %d: play %s, model %s (%d first tries)\n", level + 1,
                        Rate(levels.at(level).FirstTryRate()).c_str(), Rate(modelRates.at(level)).c_str(),
                        levels.at(level).firstTries);
        }
    }
    if (!jsonOut.empty()) {
        std::ofstream file(jsonOut);
        file << nlohmann::json{{"events", total}, {"levels", out}}.dump(1) << "\n";
        if (!file) {
            std::cerr << "events: cannot write " << jsonOut << "\n";
            return 1;
        }
    }
    return 0;
}
