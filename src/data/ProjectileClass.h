#pragma once
// The class a projectile template is built of, and the class each attack task launches. A task
// can only launch a projectile of its own class (a laser task needs a beam, a piercing shot a
// piercing projectile), so the content check holds every unit's bulletID to LaunchedBy(its task).
#include <array>
#include <string_view>

#include "data/AttackTaskID.h"
#include "data/EnumName.h"

enum class ProjectileClass {
    Bullet = 0,           // flies straight, strikes the first opponent
    I_Bullet = 1,         // homing rocket
    W_Bullet = 2,         // flies straight through every opponent
    LaserLineRender = 3,  // beam from the shooter's hand
    ThorBullet = 4,       // blast at the target's feet
};

inline constexpr std::array<EnumName<ProjectileClass>, 5> kProjectileClassNames{{
    {ProjectileClass::Bullet, "Bullet"},
    {ProjectileClass::I_Bullet, "I_Bullet"},
    {ProjectileClass::W_Bullet, "W_Bullet"},
    {ProjectileClass::LaserLineRender, "LaserLineRender"},
    {ProjectileClass::ThorBullet, "ThorBullet"},
}};

inline std::string_view ToString(ProjectileClass kind) {
    return NameIn<ProjectileClass>(kProjectileClassNames, kind);
}

// What the attack task of a unit releases (the blast task always emits ThorBullet).
constexpr ProjectileClass LaunchedBy(AttackTaskID task) {
    switch (task) {
        case AttackTaskID::I_AttackTask:
            return ProjectileClass::I_Bullet;
        case AttackTaskID::V_AttackTask:
            return ProjectileClass::LaserLineRender;
        case AttackTaskID::W_AttackTask:
            return ProjectileClass::W_Bullet;
        case AttackTaskID::ThorAttackTask:
            return ProjectileClass::ThorBullet;
        case AttackTaskID::CharacterAttackTask:
        case AttackTaskID::JokerAttackTask:
        case AttackTaskID::LAttackTask:
            break;
    }
    return ProjectileClass::Bullet;
}
