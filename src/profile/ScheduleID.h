#pragma once
// The persisted timers, by what they time. The numbers are stored in "TimeSchedulePath".
#include <cstdint>

enum class ScheduleID : std::int32_t {
    None = 0,
    DailyReward = 1,
    AdsWatchToday = 2,  // the shop's daily video limit: ends at midnight
    AdsWatchDelay = 3,  // the cooldown between two shop videos
};
