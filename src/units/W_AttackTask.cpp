#include "units/W_AttackTask.h"

#include "core/SoundManager.h"
#include "engine/core/Transform.h"
#include "units/MainCharacter.h"
#include "units/W_Bullet.h"

namespace Taviron {

void W_AttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (!aimed) return;
    if (auto* shot = EmitProjectile<W_Bullet>(root->data->bulletID, HandPosition())) {
        shot->Fire(root, aimed->BellyPosition() - shot->transform().position(), Handler(), {}, aimed);
        SoundManager::Play("Shoot");
    }
}

}  // namespace Taviron
