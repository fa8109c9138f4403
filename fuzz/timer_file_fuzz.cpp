// libFuzzer target for the step from a stored timer file ("TimeSchedulePath") to the timers the
// game runs: the bytes are opened (checksum trailer) and decoded as a load does, and each timer is
// then bound to a schedule and brought to now as the load does before its time is read. Any bytes
// either fail with FormatError (the load then moves the file aside) or give timers that write and
// read back the same, whose remaining time lies within their period. Never a crash, a hang or
// undefined behaviour under the sanitizers, whatever the stored start moment and run seconds hold.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "engine/nrbf/FormatError.h"
#include "profile/DataPersistent.h"
#include "profile/ScheduleTaskFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScheduleTaskFormat::Tasks tasks;
    try {
        tasks = DataPersistent::Decode<ScheduleTaskFormat::Tasks>(std::span(data, size));
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    const ScheduleTaskFormat::Tasks again = ScheduleTaskFormat::Decode(ScheduleTaskFormat::Encode(tasks));
    if (again.list.size() != tasks.list.size()) std::abort();
    static const std::vector<ScheduleData> schedules = ScheduleData::Defaults();
    for (std::size_t i = 0; i < tasks.list.size(); ++i) {
        ScheduleTask& task = tasks.list[i];
        const ScheduleTask& back = again.list[i];
        if (back.id != task.id || back.startTime != task.startTime || back.started != task.started ||
            back.usedPeriodCount != task.usedPeriodCount ||
            !(back.onlineSeconds == task.onlineSeconds ||
              (std::isnan(back.onlineSeconds) && std::isnan(task.onlineSeconds)))) {
            std::fprintf(stderr, "a timer changes when saved and loaded again\n");
            std::abort();
        }
        const ScheduleData& schedule = schedules[i % schedules.size()];
        task.schedule = &schedule;
        task.ClampStartToNow();
        task.SetRunSeconds(task.onlineSeconds);
        const double remain = task.remainSeconds();
        if (!(remain >= 0 && remain <= std::max(schedule.totalPeriodSeconds, 86400.0))) {
            std::fprintf(stderr, "a timer's remaining time %f lies outside its period\n", remain);
            std::abort();
        }
    }
    return 0;
}
