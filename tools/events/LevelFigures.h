#pragma once
// What the events report counts for one level: battles started, won and lost, battle times, gold
// earned and spent and videos watched while players were at that level, and how many players won
// their first battle of it.
#include <cstdint>
#include <vector>

struct LevelFigures {
    int starts = 0, wins = 0, losses = 0, videos = 0;
    int firstTries = 0, firstWins = 0;  // players whose first battle of the level ended, and won
    std::int64_t goldEarned = 0, goldSpent = 0;
    std::vector<std::int64_t> times;  // seconds of each battle that ended

    double WinRate() const;       // won / ended; negative without battles
    double FirstTryRate() const;  // negative without first tries
    double MedianTime() const;    // negative without battles
};
