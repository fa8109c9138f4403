#include "LevelFigures.h"

#include <algorithm>

double LevelFigures::WinRate() const {
    const int ended = wins + losses;
    return ended ? static_cast<double>(wins) / ended : -1;
}

double LevelFigures::FirstTryRate() const {
    return firstTries ? static_cast<double>(firstWins) / firstTries : -1;
}

double LevelFigures::MedianTime() const {
    if (times.empty()) return -1;
    std::vector<std::int64_t> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? static_cast<double>(sorted[mid]) : (sorted[mid - 1] + sorted[mid]) / 2.0;
}
