#include "profile/TimeSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AppFocusManager.h"
#include "engine/core/Log.h"
#include "profile/ScheduleTaskFormat.h"

void TimeSchedule::Init() {
    for (ScheduleData& data : scheduleDatas) data.Compute();
    Load();
    AppFocusManager::AppPaused().Remove(this, &TimeSchedule::OnAppPaused);
    AppFocusManager::AppPaused().Add(this, &TimeSchedule::OnAppPaused);
    initialised_ = true;
}

void TimeSchedule::Load() {
    std::optional<ScheduleTaskFormat::Tasks> stored =
        DataPersistent::ReadDataExist<ScheduleTaskFormat::Tasks>(Path, true, &report_);
    scheduleTasks = stored ? std::move(stored->list) : std::vector<ScheduleTask>();
    // Timers of schedules no longer configured go; each timer is bound to its configuration.
    std::erase_if(scheduleTasks, [this](const ScheduleTask& task) { return !GetScheduleData(task.id); });
    for (ScheduleTask& task : scheduleTasks) {
        task.schedule = GetScheduleData(task.id);
        if (task.ClampStartToNow())
            engine::Log::Warning("Timer " + std::to_string(static_cast<int>(task.id)) +
                                 " started later than now (the clock was set back): it starts again now");
    }
    for (const ScheduleData& data : scheduleDatas)
        if (!GetScheduleTask(data.id)) scheduleTasks.emplace_back(data);
    onlineTasks.clear();
    for (ScheduleTask& task : scheduleTasks)
        if (task.schedule->onlyOnline) {
            task.SetRunSeconds(task.onlineSeconds);
            onlineTasks.push_back(&task);
        }
    Save();
}

ScheduleTask* TimeSchedule::GetScheduleTask(ScheduleID id) {
    const auto it = std::find_if(scheduleTasks.begin(), scheduleTasks.end(),
                                 [id](const ScheduleTask& task) { return task.id == id; });
    return it == scheduleTasks.end() ? nullptr : &*it;
}

const ScheduleData* TimeSchedule::GetScheduleData(ScheduleID id) const {
    const auto it = std::find_if(scheduleDatas.begin(), scheduleDatas.end(),
                                 [id](const ScheduleData& data) { return data.id == id; });
    return it == scheduleDatas.end() ? nullptr : &*it;
}

void TimeSchedule::Save() {
    if (DataPersistent::RefuseSave(report_, refusalLogged_, "timers run without saving")) return;
    const ScheduleTaskFormat::Tasks tasks{.list = scheduleTasks};
    DataPersistent::SaveData(Path, &tasks, true);
}

void TimeSchedule::OnAppPaused(bool isPaused) {
    if (isPaused) {
        pausedThisRun_ = true;
        for (ScheduleTask& task : scheduleTasks) task.onlineSeconds = task.runSeconds();
        Save();
        return;
    }
    if (!pausedThisRun_) return;
    for (ScheduleTask& task : scheduleTasks) {
        // A daily timer ends at midnight whatever the game did meanwhile: shifting its start would
        // carry it over into the new day and keep yesterday's count.
        if (task.schedule && task.schedule->isFinishWhenNewDay) continue;
        task.SetRunSeconds(task.onlineSeconds);
    }
    Save();
    OnResetStartTime.Invoke();
}

std::string TimeSchedule::GetStringTime(double seconds) {
    const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    const long long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60,
                    secs = total % 60;
    char text[64];
    if (total < 60)
        std::snprintf(text, sizeof text, "%llds", secs);
    else if (total < 3600)
        std::snprintf(text, sizeof text, "%lldm %llds", minutes, secs);
    else if (total < 86400)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%lld days %lld hours", days, hours);
    return text;
}

void TimeSchedule::OnDestroy() {
    AppFocusManager::AppPaused().Remove(this, &TimeSchedule::OnAppPaused);
    Singleton<TimeSchedule>::OnDestroy();
}
