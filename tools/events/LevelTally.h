#pragma once
// Counts players' events into figures level by level (LevelFigures), in the order they happened.
// Events that carry no level (gold) count for the level the player is at: that of the last
// "level_start", or of the "level_reach" property the level counter writes, whichever came last;
// a player's first battle of a level is the first "level_win" or "level_lose" of it by that player.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LevelFigures.h"

// One event, as the report needs it.
struct ReportEvent {
    std::string user, run, name;
    std::int64_t ts = 0, sequence = 0;
    std::string params;  // the JSON object
};

class LevelTally {
public:
    // Events of any players, any order; sorted here by player, run order and number.
    void Add(ReportEvent event);
    std::map<int, LevelFigures> Count();

private:
    std::vector<ReportEvent> events_;
};
