#pragma once
// One variant of a unit animation with its timing, reach, damage and effects. In battle every
// variant's dmg is the unit's baseAtk (set when the private copy is made).
#include <cstdint>
#include <string>
#include <vector>

#include "data/AnimDirection.h"
#include "data/AnimEffect.h"
#include "data/AnimID.h"

struct AnimData {
    bool ignoreHit = false;
    bool skin0 = true;
    bool skin1 = true;
    bool skin2 = true;
    bool skin3 = true;
    bool skin4 = true;
    AnimID id = AnimID::Idle;
    AnimDirection direction = AnimDirection::Len;
    std::string name;
    std::vector<std::string> icon;  // picture names for screens
    std::string anim;               // the skeleton's animation to play
    float animEventNormal = 0.0f;   // hit moment at speed 1, seconds
    float animEvent = 0.0f;         // hit moment at the speed last played
    float attackRange = 1.0f;
    float dmgPercent = 1.0f;
    std::int32_t dmg = 0;
    float duration = 0.0f;  // length at the speed last played
    std::vector<AnimEffect> effects;
    float timeScale = 1.0f;

    // Content authors write the hit moment into animEvent (at speed 1); a copy takes that as its
    // speed-1 reference, which playing at other speeds then divides.
    AnimData Clone() const {
        AnimData copy = *this;
        copy.animEventNormal = animEvent;
        return copy;
    }
};
