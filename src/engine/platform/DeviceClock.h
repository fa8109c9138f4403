#pragma once
// The device's wall clock: now as UTC and as local time, with the calendar fields the timers and the
// daily counters need (day of the year, ticks since 1 January of year 1). Called by the profile's
// timers and daily schedule, the ad pacing and AtomicFile's names for files moved aside.
// Tests replace the clock with a fake they set and advance, optionally with a fixed UTC offset so that
// local-time cases (midnight, New Year) do not depend on the machine's time zone.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DeviceClock {
public:
    using Clock = std::chrono::system_clock;

    // A moment broken down into calendar fields, in UTC or in the device's local time.
    struct DateTime {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int nanosecond = 0;
        int dayOfYear = 1;  // 1..366
        int weekday = 4;    // 0 = Sunday
        std::int64_t utcOffsetSeconds = 0;

        // 100-nanosecond ticks since midnight of 1 January of year 1 of this calendar date and time,
        // the count the stored timers use (local time when this is a local DateTime).
        std::int64_t Ticks() const;
        // "20240131T235930Z" for UTC; only digits and letters, so it is safe in a file name.
        std::string CompactUtcText() const;
    };

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    static Clock::time_point Now();
    static DateTime NowUtc() { return ToUtc(Now()); }
    static DateTime NowLocal() { return ToLocal(Now()); }
    static int DayOfYear() { return NowLocal().dayOfYear; }

    static DateTime ToUtc(Clock::time_point moment);
    // The device's time zone, or the fake offset while one is set.
    static DateTime ToLocal(Clock::time_point moment);
    // The calendar date and time that a tick count names (no time zone is applied).
    static DateTime FromTicks(std::int64_t ticks);

    // Test override: Now() answers `now` until ClearFake(); with `utcOffset` local time is UTC plus it.
    static void SetFake(Clock::time_point now, std::optional<std::chrono::seconds> utcOffset = std::nullopt);
    static void AdvanceFake(Clock::duration by);
    static void ClearFake();
    static bool IsFake();
};

}  // namespace engine
