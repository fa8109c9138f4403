#pragma once
// Which attack task a unit's template carries: the standard attack, or one of the special attacks
// of the ranged tiers. The unit templates read it from the configuration so that the choice lives
// in content beside the projectile it must match (a laser needs a laser projectile, a piercing shot
// a piercing one).
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class AttackTaskID {
    CharacterAttackTask = 0,  // the standard attack
    I_AttackTask = 1,         // homing rocket
    JokerAttackTask = 2,      // fan of three shots
    LAttackTask = 3,          // charged shot
    V_AttackTask = 4,         // sweeping laser
    W_AttackTask = 5,         // piercing shot
    ThorAttackTask = 6,       // blast at the target
};

inline constexpr std::array<EnumName<AttackTaskID>, 7> kAttackTaskIDNames{{
    {AttackTaskID::CharacterAttackTask, "CharacterAttackTask"},
    {AttackTaskID::I_AttackTask, "I_AttackTask"},
    {AttackTaskID::JokerAttackTask, "JokerAttackTask"},
    {AttackTaskID::LAttackTask, "LAttackTask"},
    {AttackTaskID::V_AttackTask, "V_AttackTask"},
    {AttackTaskID::W_AttackTask, "W_AttackTask"},
    {AttackTaskID::ThorAttackTask, "ThorAttackTask"},
}};

inline std::string_view ToString(AttackTaskID id) { return NameIn<AttackTaskID>(kAttackTaskIDNames, id); }
