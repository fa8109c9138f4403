#include "profile/ScheduleTask.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/DeviceClock.h"
#include "profile/TimeSchedule.h"

using engine::DeviceClock;

ScheduleTask::ScheduleTask(const ScheduleData& data) : id(data.id), schedule(&data) {
    Restart();
    forceFinish = data.forceFinishFirstTime;
}

std::int64_t ScheduleTask::NowTicks() { return DeviceClock::NowLocal().Ticks(); }

void ScheduleTask::Restart() {
    startTime = NowTicks();
    usedPeriodCount = 0;
    forceFinish = false;
    onlineSeconds = 0;
    started = schedule && schedule->autoStart;
}

void ScheduleTask::Start() {
    Restart();
    started = true;
    if (TimeSchedule* timers = TimeSchedule::Instance()) timers->Save();
}

double ScheduleTask::runSeconds() const {
    if (!started) return 0;
    const double elapsed = static_cast<double>(NowTicks() - startTime) / DeviceClock::kTicksPerSecond;
    return std::clamp(elapsed, 0.0, Period());
}

double ScheduleTask::remainSeconds() const {
    if (forceFinish) return 0;
    if (!started) return Period();
    if (!schedule || !schedule->isFinishWhenNewDay) return std::max(0.0, Period() - runSeconds());
    const DeviceClock::DateTime now = DeviceClock::NowLocal();
    const DeviceClock::DateTime start = DeviceClock::FromTicks(startTime);
    if (now.year > start.year || now.dayOfYear > start.dayOfYear) return 0;
    const double sinceMidnight = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.nanosecond / 1e9;
    return 86400.0 - sinceMidnight;
}

void ScheduleTask::SetRunSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    seconds = std::min(seconds, Period());
    startTime = NowTicks() - static_cast<std::int64_t>(std::llround(seconds * DeviceClock::kTicksPerSecond));
}

bool ScheduleTask::ClampStartToNow() {
    const std::int64_t now = NowTicks();
    if (startTime >= 0 && startTime <= now) return false;
    startTime = now;
    return true;
}
