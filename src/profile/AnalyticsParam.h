#pragma once
// One parameter of an analytics event, as its sender hands it over: a name and a whole number, a
// real number (ad revenue) or a text. Views only, so that recording an event copies nothing until the
// recorder formats it; the caller's texts need to live only for the call.
#include <cstdint>
#include <string_view>

struct AnalyticsParam {
    std::string_view name;
    std::int64_t number = 0;
    std::string_view text{};
    bool isText = false;
    double real = 0;
    bool isReal = false;

    static constexpr AnalyticsParam Int(std::string_view name, std::int64_t value) {
        return {name, value, {}, false};
    }
    static constexpr AnalyticsParam Text(std::string_view name, std::string_view value) {
        return {name, 0, value, true};
    }
    static constexpr AnalyticsParam Real(std::string_view name, double value) {
        return {name, 0, {}, false, value, true};
    }
};
