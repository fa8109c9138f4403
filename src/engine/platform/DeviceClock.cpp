#include "engine/platform/DeviceClock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {
using namespace std::chrono;

// The fake may be set by a test while a worker thread reads the clock.
std::mutex fakeMutex;
std::optional<DeviceClock::Clock::time_point> fakeNow;
std::optional<seconds> fakeOffset;

constexpr sys_days kTickEpoch = sys_days{year{1} / January / 1};

// Whole seconds and the nanoseconds within them are kept apart: a nanosecond count cannot reach back
// to year 1, where the stored tick counts start.
DeviceClock::DateTime Civil(sys_seconds moment, int nanosecond, std::int64_t offsetSeconds) {
    const auto dayStart = floor<days>(moment);
    const year_month_day ymd{dayStart};
    const hh_mm_ss<seconds> time{moment - dayStart};
    DeviceClock::DateTime dt;
    dt.year = static_cast<int>(ymd.year());
    dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    dt.hour = static_cast<int>(time.hours().count());
    dt.minute = static_cast<int>(time.minutes().count());
    dt.second = static_cast<int>(time.seconds().count());
    dt.nanosecond = nanosecond;
    dt.dayOfYear = static_cast<int>((dayStart - sys_days{ymd.year() / January / 1}).count()) + 1;
    dt.weekday = static_cast<int>(weekday{dayStart}.c_encoding());
    dt.utcOffsetSeconds = offsetSeconds;
    return dt;
}

DeviceClock::DateTime Civil(DeviceClock::Clock::time_point moment, seconds offset) {
    const auto whole = floor<seconds>(moment);
    const auto nanosecond = static_cast<int>(duration_cast<nanoseconds>(moment - whole).count());
    return Civil(whole + offset, nanosecond, offset.count());
}
}  // namespace

std::int64_t DeviceClock::DateTime::Ticks() const {
    const sys_days date{std::chrono::year{this->year} / this->month / this->day};
    const auto sinceEpoch = (date - kTickEpoch) + hours{hour} + minutes{minute} + seconds{second};
    return duration_cast<seconds>(sinceEpoch).count() * kTicksPerSecond + nanosecond / 100;
}

std::string DeviceClock::DateTime::CompactUtcText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", year, month, day, hour, minute, second);
    return text;
}

DeviceClock::Clock::time_point DeviceClock::Now() {
    {
        std::lock_guard lock(fakeMutex);
        if (fakeNow) return *fakeNow;
    }
    return Clock::now();
}

DeviceClock::DateTime DeviceClock::ToUtc(Clock::time_point moment) { return Civil(moment, seconds{0}); }

DeviceClock::DateTime DeviceClock::ToLocal(Clock::time_point moment) {
    std::optional<seconds> offset;
    {
        std::lock_guard lock(fakeMutex);
        offset = fakeOffset;
    }
    if (!offset) {
        const std::time_t whole = Clock::to_time_t(floor<seconds>(moment));
        std::tm local{};
        // Without a zone database the device's local time is taken to be UTC.
        offset = seconds{localtime_r(&whole, &local) ? local.tm_gmtoff : 0};
    }
    return Civil(moment, *offset);
}

DeviceClock::DateTime DeviceClock::FromTicks(std::int64_t ticks) {
    const auto rest = static_cast<int>(ticks % kTicksPerSecond);
    return Civil(sys_seconds{kTickEpoch} + seconds{ticks / kTicksPerSecond}, rest * 100, 0);
}

void DeviceClock::SetFake(Clock::time_point now, std::optional<seconds> utcOffset) {
    std::lock_guard lock(fakeMutex);
    fakeNow = now;
    fakeOffset = utcOffset;
}

void DeviceClock::AdvanceFake(Clock::duration by) {
    std::lock_guard lock(fakeMutex);
    if (fakeNow) *fakeNow += by;
}

void DeviceClock::ClearFake() {
    std::lock_guard lock(fakeMutex);
    fakeNow.reset();
    fakeOffset.reset();
}

bool DeviceClock::IsFake() {
    std::lock_guard lock(fakeMutex);
    return fakeNow.has_value();
}

}  // namespace engine
