#include "profile/ScheduleData.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {
// Whole text or 0: "12x", "", "-" and numbers out of range all count as 0.
std::int64_t PartOrZero(std::string_view part) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}
}  // namespace

void ScheduleData::Compute() {
    std::array<std::int64_t, 4> parts{};
    std::string_view rest = strPeriod;
    for (std::size_t i = 0; i < parts.size() && !rest.empty(); ++i) {
        const std::size_t colon = rest.find(':');
        parts[i] = PartOrZero(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    using namespace std::chrono;
    // Bounded so that a wild configuration cannot overflow the tick arithmetic of the timers.
    constexpr std::int64_t kLimit = 100LL * 365 * 86400;
    const auto clamp = [](std::int64_t v) { return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v); };
    std::int64_t total =
        clamp(parts[0]) * 86400 + clamp(parts[1]) * 3600 + clamp(parts[2]) * 60 + clamp(parts[3]);
    total = total < 0 ? 0 : clamp(total);
    totalPeriod = seconds{total};
    totalPeriodSeconds = static_cast<double>(total);
    // A count of 0 (or below) would divide by zero: the period is then one sub-period.
    onePeriodSeconds = timeUpCount > 0 ? totalPeriodSeconds / timeUpCount : totalPeriodSeconds;
}

std::vector<ScheduleData> ScheduleData::Defaults() {
    std::vector<ScheduleData> schedules{
        // Runs from the first start and after every daily reset until the coming midnight.
        {.id = ScheduleID::AdsWatchToday,
         .strPeriod = "1:0:0:0",
         .autoStart = true,
         .isFinishWhenNewDay = true},
        // Not running (so finished) until the first shop video is claimed.
        {.id = ScheduleID::AdsWatchDelay, .strPeriod = "0:0:5:0"},
    };
    for (ScheduleData& schedule : schedules) schedule.Compute();
    return schedules;
}
