#pragma once
// SKill_Ice_Hit: the frost strike of the battle skill ICE as the battle screen shows it, a cold
// gust sweeping over the enemy formation ("Hit_skill", played as soon as it is emitted); it ends
// with its pooled lifetime. The screen deals the strike's damage itself. SetData instead runs the
// item's own strike: after 0.6 s every enemy unit takes `dmg`, and the item ends after `duration`.
#include "core/Item.h"
#include "engine/core/Routine.h"

namespace engine {
class SkeletonRenderer;
}

class SKill_Ice_Hit : public Taviron::Item {
public:
    static constexpr float kStrikeMoment = 0.6f;

    float duration = 1.5f;
    engine::SkeletonRenderer* anim = nullptr;
    int dmg = 0;

    void Initialize() override;
    void SetData(int _dmg);

private:
    engine::Routine Strike();
};
