#pragma once
// One persisted timer: when it started (device-local ticks, so a stored file reads the same after a
// restart), whether it runs, and the seconds it had run when the game last went to the background.
// Its schedule (ScheduleData) says how long it runs; TimeSchedule owns the timers and their file.
//
//     ScheduleTask* cooldown = TimeSchedule::Instance()->GetScheduleTask(ScheduleID::AdsWatchDelay);
//     cooldown->Start();                        // runs from now, saved
//     if (cooldown->IsFinished()) ...;          // remainSeconds() <= 0, or not running
#include <cstdint>

#include "profile/ScheduleData.h"
#include "profile/ScheduleID.h"

class ScheduleTask {
public:
    // Stored members, in stored order.
    ScheduleID id = ScheduleID::None;
    std::int64_t startTime = 0;  // 100 ns ticks since 1 January of year 1, device local time
    bool started = false;
    std::int32_t usedPeriodCount = 0;
    double onlineSeconds = 0;

    // Not stored.
    const ScheduleData* schedule = nullptr;
    bool forceFinish = false;

    ScheduleTask() = default;
    // A new timer for `data`: started now as its schedule says, finished at once when the schedule
    // asks for that.
    explicit ScheduleTask(const ScheduleData& data);

    // Restarts the timer now and marks it running, then saves every timer.
    void Start();
    // Restarts the timer now; running only when the schedule starts on its own.
    void Restart();

    // Seconds run since the start, between 0 and the period (a clock set back never counts negative).
    double runSeconds() const;
    double remainSeconds() const;
    bool IsFinished() const { return !started || remainSeconds() <= 0; }

    // The start moment is `seconds` before now.
    void SetRunSeconds(double seconds);
    // A start moment later than now (the clock was set back, or a value no clock gave) moves to now,
    // so the timer never waits longer than its period. Answers whether it moved.
    bool ClampStartToNow();

    static std::int64_t NowTicks();

private:
    double Period() const { return schedule ? schedule->totalPeriodSeconds : 0; }
};
