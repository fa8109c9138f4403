#include "units/W_Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "units/MainCharacter.h"

engine::Routine W_Bullet::Move(engine::Vec3 dir) {
    isHit = false;
    transform().localRotation = dir.AngleZ() - 90;
    while (true) {
        transform().SetPosition(transform().position() + dir * (speed * engine::Time::deltaTime()));
        co_await engine::Wait::NextFrame();
    }
}

void W_Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    MainCharacter* unit = other.gameObject().GetComponentInParent<MainCharacter>();
    MainCharacter* shooter = root.get();
    if (!unit || !shooter || unit->characterSide == shooter->characterSide) return;
    if (OnHit) OnHit(unit);
    EmitImpact(shooter, transform().position());
}
