#include "units/JokerAttackTask.h"

#include "core/SoundManager.h"
#include "units/Bullet.h"
#include "units/MainCharacter.h"

namespace Taviron {

using engine::Vec3;

void JokerAttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (!aimed) return;
    const Vec3 aim = aimed->BellyPosition() - HandPosition();
    const Vec3 from = PointOf(&attack == firstAttack() ? boneTayXuong : boneTay);
    for (const float turn : {kSpread, 0.0f, -kSpread})
        if (auto* bullet = EmitProjectile<Bullet>(root->data->bulletID, from))
            bullet->Fire(root, aim.TurnedZ(turn), Handler(), {}, nullptr);
    SoundManager::Play("Shoot");
}

}  // namespace Taviron
