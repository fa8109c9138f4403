#pragma once
// GUN_Spread_Bullet: one splinter of a burst GUN shell. It flies straight on at `speed` and strikes
// the first enemy unit it meets other than the one the shell hit, then goes back to its pool; one
// that meets nobody ends with its pooled lifetime.
#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ContactListener2D.h"

class MainCharacter;

class GUN_Spread_Bullet : public Taviron::Item, public engine::ContactListener2D {
public:
    int speed = 20;
    int dmg = 0;
    engine::Vec3 dir;
    Vestrel::GameCore::ContentRef<MainCharacter> hitTarget;

    void Shoot(int _dmg, engine::Vec3 _dir, MainCharacter* _hitTarget);
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;

private:
    bool flying_ = false;
};
