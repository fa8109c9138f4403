#pragma once
// Skill_ICE: the ice block that holds a unit stunned by the opening frost strike. The stun task
// emits it on the unit and calls SetData with the unit and the stun's length: it freezes over
// ("Freeze_Start"), cracks apart ("Freeze_End") in the last 0.8 s and goes back to its pool when
// the stun ends, or at once when its unit dies (hub event OnKillICE).
//
// It listens to OnKillICE for as long as the object lives, from its construction: subscribing when
// a stun starts would allocate in the middle of a battle. A block not on a unit ignores the event.
#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/Routine.h"

namespace engine {
class Renderable;
class SkeletonRenderer;
}  // namespace engine
class MainCharacter;

class Skill_ICE : public Taviron::Item {
public:
    static constexpr float kCrackTime = 0.8f;  // "Freeze_End" starts this long before the end

    engine::SkeletonRenderer* anim = nullptr;
    engine::Renderable* render = nullptr;
    Vestrel::GameCore::ContentRef<MainCharacter> root;
    float duration = 0;

    Skill_ICE();
    ~Skill_ICE() override;

    void SetData(MainCharacter* _root, float _duration);
    void OnKillIce(MainCharacter* unit);
    void OnKill() override;

private:
    engine::Routine Freeze();
};
