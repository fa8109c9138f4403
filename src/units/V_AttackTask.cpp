#include "units/V_AttackTask.h"

#include "units/LaserLineRender.h"
#include "units/MainCharacter.h"

namespace Taviron {

void V_AttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (!aimed) return;
    const engine::Vec3 hand = HandPosition();
    if (auto* beam = EmitProjectile<LaserLineRender>(root->data->bulletID, hand))
        beam->Fire(root, boneTay, aimed->BellyPosition() - hand, StrikeDamage(dmg),
                   attack.duration - attack.animEvent);
}

}  // namespace Taviron
