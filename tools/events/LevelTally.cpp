#include "LevelTally.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

void LevelTally::Add(ReportEvent event) { events_.push_back(std::move(event)); }

std::map<int, LevelFigures> LevelTally::Count() {
    // A player's runs follow each other in time; inside a run the number is the order.
    std::stable_sort(events_.begin(), events_.end(), [](const ReportEvent& a, const ReportEvent& b) {
        return std::tie(a.user, a.ts, a.run, a.sequence) < std::tie(b.user, b.ts, b.run, b.sequence);
    });
    std::map<int, LevelFigures> levels;
    std::set<std::pair<std::string, int>> triedFirst;  // (player, level) whose first battle is counted
    std::map<std::string, int> currentLevel;           // player -> the level the player is at
    for (const ReportEvent& e : events_) {
        const auto params = nlohmann::json::parse(e.params, nullptr, false);
        if (!params.is_object()) continue;
        const auto number = [&](const char* field, std::int64_t fallback) -> std::int64_t {
            const auto it = params.find(field);
            return it != params.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
        };
        const auto levelOf = [&]() -> int {
            const auto it = currentLevel.find(e.user);
            return static_cast<int>(number("level", it == currentLevel.end() ? -1 : it->second));
        };
        if (e.name == "level_reach") {  // the property written with the level counter
            const auto value = params.find("value");
            if (value != params.end() && value->is_string())
                currentLevel[e.user] = std::atoi(value->get_ref<const std::string&>().c_str());
        } else if (e.name == "level_start") {
            const int level = levelOf();
            currentLevel[e.user] = level;
            ++levels[level].starts;
        } else if (e.name == "level_win" || e.name == "level_lose") {
            const bool win = e.name == "level_win";
            const int level = levelOf();
            LevelFigures& f = levels[level];
            (win ? f.wins : f.losses) += 1;
            f.times.push_back(number("time", 0));
            if (triedFirst.insert({e.user, level}).second) {
                ++f.firstTries;
                if (win) ++f.firstWins;
            }
        } else if (e.name == "earn_virtual_currency" || e.name == "spend_virtual_currency") {
            const int level = levelOf();
            if (level < 0) continue;
            (e.name == "earn_virtual_currency" ? levels[level].goldEarned : levels[level].goldSpent) +=
                number("value", 0);
        } else if (e.name == "rewarded_video_show") {
            const int level = levelOf();
            if (level >= 0) ++levels[level].videos;
        }
    }
    return levels;
}
