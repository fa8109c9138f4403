#pragma once
// SkillUltimateBullet: the heavy projectile of a unit's ultimate skill (CharacterUltimateSkill). It
// drops from above onto its target, growing to `scaleMax`, moving each frame by the `velocity`
// curve's value at its flight time along its direction, until it is level with the target; then it
// lingers 0.8 s and goes back to its pool. It is not used up by a hit: every opposing unit it
// touches while its firing unit exists takes the hit.
#include <functional>

#include "engine/core/AnimationCurve.h"
#include "units/Bullet.h"

class SkillUltimateBullet : public Bullet {
public:
    static constexpr float kLevelWithTarget = 0.1f;
    static constexpr float kLinger = 0.8f;

    float scaleSpeed = 2;
    float scaleMax = 1.5f;
    std::function<void(MainCharacter*)> onHit;
    engine::AnimationCurve velocity{{{0, 0.05f}, {0.6f, 0.35f}}};  // world units a frame
    bool hit = false;

    void Fire(MainCharacter* _root, engine::Vec3 dir, std::function<void(MainCharacter*)> _OnHit,
              std::function<void()> _OnDespawn, MainCharacter* _target) override;
    engine::Routine Move(engine::Vec3 dir) override;

    void Initialize() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;
};
