#pragma once
// A bonus that an upgrade row promises on an attribute (HP or Damage); the hero screens show it.
#include "data/ItemID.h"
#include "data/ModifyType.h"

struct AttributeModify {
    ItemID attribute = ItemID::HP;
    ModifyType modifyType = ModifyType::Percent;
    float value = 0.0f;

    AttributeModify Clone() const { return *this; }
    friend bool operator==(const AttributeModify&, const AttributeModify&) = default;
};
