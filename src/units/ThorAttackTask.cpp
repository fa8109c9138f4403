#include "units/ThorAttackTask.h"

#include "engine/core/Transform.h"
#include "units/MainCharacter.h"
#include "units/ThorBullet.h"

namespace Taviron {

void ThorAttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (!aimed) return;
    if (auto* blast = EmitProjectile<ThorBullet>(ItemID::ThorBullet, aimed->transform().position()))
        blast->SetRoot(root, &attack);
}

}  // namespace Taviron
