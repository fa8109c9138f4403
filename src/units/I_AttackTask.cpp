#include "units/I_AttackTask.h"

#include "core/SoundManager.h"
#include "data/ItemType.h"
#include "units/I_Bullet.h"
#include "units/MainCharacter.h"

namespace Taviron {

void I_AttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (!aimed) return;
    if (!ItemType::IsRange(root->id)) {
        aimed->GetHit(root, attack.dmg, attack.direction, ItemID::None, {});
        return;
    }
    if (auto* rocket = EmitProjectile<I_Bullet>(root->data->bulletID, HandPosition())) {
        rocket->Fire(root, aimed, Handler());
        SoundManager::Play("Shoot");
    }
}

}  // namespace Taviron
