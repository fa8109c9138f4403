#include "profile/SkillInfo.h"

#include <charconv>

std::int32_t SkillInfo::BasePowerValue() const {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(basePower.data(), basePower.data() + basePower.size(), value);
    return error == std::errc{} && end == basePower.data() + basePower.size() ? value : 0;
}
