#pragma once
// The configuration of one timer: how long its period is and how it behaves. Authored once, read by
// TimeSchedule at start-up; Compute turns the period text into seconds.
//
//     ScheduleData cooldown{.id = ScheduleID::AdsWatchDelay, .strPeriod = "0:0:5:0"};
//     cooldown.Compute();  // totalPeriodSeconds == 300
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "profile/ScheduleID.h"

struct ScheduleData {
    ScheduleID id = ScheduleID::None;
    // "days:hours:minutes:seconds"; a part that is not a whole number (or is missing) counts as 0.
    std::string strPeriod;
    std::int32_t timeUpCount = 1;
    bool forceFinishFirstTime = false;
    bool autoStart = false;
    bool isFinishWhenNewDay = false;
    bool onlyOnline = false;

    // Computed from strPeriod.
    std::chrono::seconds totalPeriod{0};
    double totalPeriodSeconds = 0;
    double onePeriodSeconds = 0;

    void Compute();

    // The game's schedules: the shop's daily limit and its cooldown between videos.
    static std::vector<ScheduleData> Defaults();
};
