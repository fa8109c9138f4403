#pragma once
// SkillGUN: the battle skill GUN, a field gun that drives along the bottom of the screen to the
// column of its target, fires one shell straight up that column (GUN_Bullet, which bursts into
// splinters on the first enemy it meets) and drives off. The battle screen emits it, gives it the
// target's belly point as `firePos` and its damage, and hands it the opening wait, which it sets to
// its drive time. Its timing follows its skeleton: "1" (driving, its first animation) and "2"
// (firing, its second) give how long it drives and fires.
#include "core/Item.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Tweens.h"

namespace engine {
class SkeletonData;
class SkeletonRenderer;
class Transform;
}  // namespace engine

class SkillGUN : public Taviron::Item {
public:
    static constexpr float kShotMoment = 0.725f;  // into "2", when the shell leaves the muzzle

    engine::SkeletonRenderer* anim = nullptr;
    engine::Transform* boneSung = nullptr;  // the muzzle
    float animDuration = 1;
    engine::Vec3 firePos;
    int dmg = 0;
    float exitX = 15;  // world x where it drives off to
    // Its skeleton's animations, also without a renderer (simulation), for their lengths.
    const engine::SkeletonData* skeletonData = nullptr;

    void SetData(int _dmg, engine::Vec3 _firePos, float& _duration);
    // Length of its skeleton's animation `index` (0: "1", 1: "2"); 1 s without the skeleton.
    float AnimationLength(size_t index) const;
    void OnKill() override;

private:
    engine::Routine Fire();
    void Play(const char* animation);
    engine::Tween move_;
};
