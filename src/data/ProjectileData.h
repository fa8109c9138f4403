#pragma once
// The authored template of one projectile content key: the class it is built of, how it flies,
// how long it lives unclaimed, its contact area and its look. Fields that a class does not use
// keep their defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemID.h"
#include "data/ProjectileClass.h"
#include "engine/core/AnimationCurve.h"

struct ProjectileData {
    ItemID id = ItemID::None;
    ProjectileClass kind = ProjectileClass::Bullet;
    // Bullet, W_Bullet: world units a second. I_Bullet: flights a second (a flight takes 1 / speed).
    float speed = 10;
    float liveTime = 3;               // seconds until an unclaimed one goes back to its pool; 0: never
    float radius = 0.15f;             // trigger circle
    float size = 0.5f;                // picture width in world units (for a blast: its diameter)
    std::string picture;              // under assets/; empty: art/projectiles/<id>.svg
    std::vector<std::string> sounds;  // one played at random when it is emitted

    // I_Bullet: the sideways swing of the flight, scaled by a noise drawn between MinNoise and
    // MaxNoise for each rocket.
    engine::AnimationCurve noiseCurve{{}, true};
    float minNoiseX = -3.5f, minNoiseY = -0.25f, maxNoiseX = 3.0f, maxNoiseY = 1.0f;

    // LaserLineRender: the beam's core width and colours (0xRRGGBB) and how fast it sweeps
    // toward an opponent it has lost (degrees a second).
    float width = 0.1f;
    std::uint32_t color = 0xFFFFFF;
    std::uint32_t glowColor = 0xFF3A5A;
    float turnSpeed = 10;

    // ThorBullet: the reach of the blast.
    float explosionRadius = 1.5f;
};
