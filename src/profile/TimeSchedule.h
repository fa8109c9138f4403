#pragma once
// The persisted timers (a process-wide singleton on the managers object): one ScheduleTask per
// configured ScheduleData, kept in their own file "TimeSchedulePath" so that they survive
// restarts. Time comes from the device clock (DeviceClock, faked in tests); time spent in the
// background does not count while the process lives (AppFocusManager's AppPaused shifts the start
// moments), and timers of onlyOnline schedules also drop the time the game was closed.
//
// The file is saved whole, atomically and sealed, after every change (DataPersistent). A damaged
// file is moved aside and the previous copy tried; with no readable copy the timers start fresh.
//
//     TimeSchedule::Instance()->Init();                                  // once, at start-up
//     ScheduleTask* today = TimeSchedule::Instance()->GetScheduleTask(ScheduleID::AdsWatchToday);
//     label = TimeSchedule::GetStringTime(today->remainSeconds());       // "05:03:09"
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "profile/DataPersistent.h"
#include "profile/ScheduleData.h"
#include "profile/ScheduleTask.h"

class TimeSchedule : public Singleton<TimeSchedule> {
public:
    static constexpr std::string_view Path = "TimeSchedulePath";

    // The configuration; set before Init to change it (tests).
    std::vector<ScheduleData> scheduleDatas = ScheduleData::Defaults();
    std::vector<ScheduleTask> scheduleTasks;
    // The timers of onlyOnline schedules.
    std::vector<ScheduleTask*> onlineTasks;
    // The timers were shifted after the game came back to the foreground.
    engine::Event<> OnResetStartTime;

    // Computes the schedules, loads the timers and listens to AppFocusManager::AppPaused.
    void Init();
    bool initialised() const { return initialised_; }

    ScheduleTask* GetScheduleTask(ScheduleID id);
    const ScheduleData* GetScheduleData(ScheduleID id) const;

    // Saves every timer; refused (and reported) while an unreadable file could not be moved aside.
    void Save();
    void OnAppPaused(bool isPaused);

    // "45s", "12m 5s", "05:03:09", "2 days 3 hours".
    static std::string GetStringTime(double seconds);

    // What the last load found (tests, and the save notice).
    const DataPersistent::ReadReport& readReport() const { return report_; }

    void OnDestroy() override;

private:
    void Load();

    bool initialised_ = false;
    // A resume shifts the timers only after a pause seen by this run: the onlineSeconds in the file
    // belong to an earlier run's pause, and taking them would wind back time played since.
    bool pausedThisRun_ = false;
    bool refusalLogged_ = false;
    DataPersistent::ReadReport report_;
};
