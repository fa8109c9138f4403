#pragma once
// One step of an upgrade row: its kind, the extra price on top of the gold formula, and the bonuses.
#include <vector>

#include "data/AttributeModify.h"
#include "data/ItemValue.h"
#include "data/UpgradeType.h"

struct UpgradeRequireData {
    UpgradeType type = UpgradeType::Level;
    std::vector<ItemValue> requires_;  // "requires" in content; the word is taken by C++20
    std::vector<AttributeModify> attributeModifys;

    friend bool operator==(const UpgradeRequireData&, const UpgradeRequireData&) = default;
};
