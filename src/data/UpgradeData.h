#pragma once
// The upgrade row of one hero level milestone (every fifth level).
#include <cstdint>
#include <vector>

#include "data/UpgradeRequireData.h"

struct UpgradeData {
    std::int32_t level = 0;
    std::vector<UpgradeRequireData> requires_;  // "requires" in content

    // The first step of the row of that kind, or nothing.
    const UpgradeRequireData* GetUpLevelRequireData(UpgradeType type) const {
        for (const UpgradeRequireData& data : requires_)
            if (data.type == type) return &data;
        return nullptr;
    }

    friend bool operator==(const UpgradeData&, const UpgradeData&) = default;
};
