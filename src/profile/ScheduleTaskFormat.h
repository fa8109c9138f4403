#pragma once
// The stored form of the timers ("TimeSchedulePath"): one MS-NRBF stream whose root is a generic
// List of ScheduleTask records, members id (a ScheduleID enumeration value), startTime (Int64),
// started (Boolean), usedPeriodCount (Int32) and onlineSeconds (Double), in that order, as the
// runtime's binary formatter writes them.
//
// Reading matches records by class name and members by name; a member the stream lacks keeps the
// value of a new timer, null entries are skipped, and anything else that does not fit (a root that
// is no list, an entry that is no ScheduleTask, a member of the wrong type) throws
// engine::nrbf::FormatError naming it. Ids without a name pass through: TimeSchedule drops them.
#include <cstdint>
#include <span>
#include <vector>

#include "profile/ScheduleTask.h"

class ScheduleTaskFormat {
public:
    // The stored record DataPersistent reads and saves.
    struct Tasks {
        using Format = ScheduleTaskFormat;
        std::vector<ScheduleTask> list;
    };

    static std::vector<std::uint8_t> Encode(const Tasks& tasks);
    static Tasks Decode(std::span<const std::uint8_t> bytes);
};
