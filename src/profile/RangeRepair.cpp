#include "profile/RangeRepair.h"

#include <algorithm>

#include "engine/core/Log.h"

bool RangeRepair::Clamp(std::int32_t& value, std::int32_t least, std::int32_t most, std::string_view member) {
    const std::int32_t repaired = std::clamp(value, least, most);
    if (repaired == value) return false;
    Warn(member, std::to_string(value) + " is out of its range, now " + std::to_string(repaired));
    value = repaired;
    return true;
}

void RangeRepair::Warn(std::string_view member, std::string_view what) {
    engine::Log::Warning("The stored profile's " + std::string(member) + ": " + std::string(what));
}
