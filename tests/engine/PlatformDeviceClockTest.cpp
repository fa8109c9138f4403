#include "engine/platform/DeviceClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {
using namespace std::chrono;
using Clock = DeviceClock::Clock;

Clock::time_point At(sys_days date, seconds timeOfDay = seconds{0}) {
    return Clock::time_point{duration_cast<Clock::duration>(date.time_since_epoch() + timeOfDay)};
}

struct Fields {
    int year, month, day, hour, minute, second, dayOfYear, weekday;
};

Fields Of(const DeviceClock::DateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.dayOfYear, t.weekday};
}

bool operator==(const Fields& a, const Fields& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.dayOfYear == b.dayOfYear &&
           a.weekday == b.weekday;
}

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":"
               << f.second << " day " << f.dayOfYear << " weekday " << f.weekday;
}

TEST(DeviceClock, CalendarFieldsInUtc) {
    const std::pair<Clock::time_point, Fields> cases[] = {
        {At(sys_days{1970y / 1 / 1}), {1970, 1, 1, 0, 0, 0, 1, 4}},
        {At(sys_days{2024y / 2 / 29}, hours{13} + minutes{14} + seconds{15}),
         {2024, 2, 29, 13, 14, 15, 60, 4}},
        {At(sys_days{2024y / 12 / 31}, hours{23} + minutes{59} + seconds{59}),
         {2024, 12, 31, 23, 59, 59, 366, 2}},
        {At(sys_days{2023y / 12 / 31}), {2023, 12, 31, 0, 0, 0, 365, 0}},
        {At(sys_days{2000y / 3 / 1}), {2000, 3, 1, 0, 0, 0, 61, 3}},
        {At(sys_days{1969y / 12 / 31}, hours{23}), {1969, 12, 31, 23, 0, 0, 365, 3}},
    };
    for (const auto& [moment, expected] : cases) EXPECT_EQ(Of(DeviceClock::ToUtc(moment)), expected);
}

TEST(DeviceClock, TicksCountFromYearOne) {
    const std::pair<Clock::time_point, std::int64_t> cases[] = {
        {At(sys_days{1970y / 1 / 1}), 621355968000000000},
        {At(sys_days{2000y / 1 / 1}), 630822816000000000},
        {At(sys_days{2024y / 2 / 29}, hours{12}) + microseconds{1234567}, 638448048012345670},
    };
    for (const auto& [moment, ticks] : cases) {
        const auto utc = DeviceClock::ToUtc(moment);
        EXPECT_EQ(utc.Ticks(), ticks) << Of(utc);
        const auto back = DeviceClock::FromTicks(ticks);
        EXPECT_EQ(Of(back), Of(utc));
        EXPECT_EQ(back.nanosecond, utc.nanosecond);
    }
    EXPECT_EQ(DeviceClock::FromTicks(0).year, 1);
    EXPECT_EQ(DeviceClock::FromTicks(0).dayOfYear, 1);
}

TEST(DeviceClock, FakeLocalTimeCrossesMidnightAndNewYear) {
    const auto moment = At(sys_days{2024y / 12 / 31}, hours{16} + minutes{30});
    const std::pair<hours, Fields> cases[] = {
        {hours{8}, {2025, 1, 1, 0, 30, 0, 1, 3}},
        {hours{-5}, {2024, 12, 31, 11, 30, 0, 366, 2}},
        {hours{0}, {2024, 12, 31, 16, 30, 0, 366, 2}},
    };
    for (const auto& [offset, expected] : cases) {
        DeviceClock::SetFake(moment, offset);
        EXPECT_EQ(Of(DeviceClock::NowLocal()), expected) << offset.count();
        EXPECT_EQ(DeviceClock::NowLocal().utcOffsetSeconds, duration_cast<seconds>(offset).count());
        EXPECT_EQ(Of(DeviceClock::NowUtc()), (Fields{2024, 12, 31, 16, 30, 0, 366, 2}));
    }
    // A daily timer started at 23:59:30 local is finished once the day of the year moves on.
    DeviceClock::SetFake(At(sys_days{2024y / 6 / 1}, hours{23} + minutes{59} + seconds{30}), hours{0});
    const int startDay = DeviceClock::DayOfYear();
    DeviceClock::AdvanceFake(seconds{31});
    EXPECT_EQ(DeviceClock::DayOfYear(), startDay + 1);
    EXPECT_EQ(DeviceClock::NowLocal().second, 1);
    DeviceClock::ClearFake();
    EXPECT_LT(std::abs(duration_cast<seconds>(DeviceClock::Now() - Clock::now()).count()), 5)
        << "back on the real clock";
}

TEST(DeviceClock, WithoutAFakeOffsetLocalTimeFollowsTheDeviceZone) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    setenv("TZ", "XYZ-3", 1);  // POSIX spelling of UTC+3
    tzset();
    const auto local = DeviceClock::ToLocal(At(sys_days{2024y / 12 / 31}, hours{22}));
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(Of(local), (Fields{2025, 1, 1, 1, 0, 0, 1, 3}));
    EXPECT_EQ(local.utcOffsetSeconds, 3 * 3600);
}

}  // namespace
}  // namespace engine
