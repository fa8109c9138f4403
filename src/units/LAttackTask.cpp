#include "units/LAttackTask.h"

#include "core/SoundManager.h"
#include "engine/core/Transform.h"
#include "units/Bullet.h"
#include "units/MainCharacter.h"

namespace Taviron {

using engine::Vec3;

void LAttackTask::OnAttackStarted(MainCharacter& aimed) {
    Bullet* shot = EmitProjectile<Bullet>(root->data->bulletID, HandPosition() + Vec3{0, 1, 0});
    charging_ = shot;
    if (!shot) return;
    launch_ = aimed.BellyPosition() - shot->transform().position();
    shot->transform().localRotation = launch_.AngleZ();  // it charges pointing where it will fly
}

void LAttackTask::Release(AnimData& attack, MainCharacter* aimed) {
    if (Bullet* shot = charging_.get()) {
        shot->Fire(root, launch_, Handler(), {}, nullptr);
        SoundManager::Play("Shoot");
    }
    charging_.reset();
}

void LAttackTask::Done() {
    if (Bullet* shot = charging_.get()) shot->Kill();
    charging_.reset();
    SpecialAttackTask::Done();
}

}  // namespace Taviron
