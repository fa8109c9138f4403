#pragma once
// One opening skill as the battle screen aims it at the start of a battle: where its object is
// emitted, the point it flies to (GUN's fire position, BALL's aim), the unit it was aimed at and its
// damage. The skill objects take these as they are; nothing here moves or hurts anyone.
#include <cstdint>

#include "core/ContentRef.h"
#include "data/ItemID.h"
#include "engine/core/Vec3.h"
#include "units/MainCharacter.h"

struct SkillCast {
    ItemID skill = ItemID::None;
    engine::Vec3 emitAt{};
    engine::Vec3 aim{};
    Vestrel::GameCore::ContentRef<MainCharacter> target;  // none for BALL
    std::int32_t dmg = 0;
};
