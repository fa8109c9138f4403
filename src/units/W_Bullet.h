#pragma once
// The piercing shot: flies straight like a Bullet and is launched through the same Fire, but it
// strikes every opponent whose contact area it enters, leaving an impact on each, and flies on
// until its pooled lifetime ends. Units of its own side do not stop it either.
#include "units/Bullet.h"

class W_Bullet : public Bullet {
public:
    engine::Routine Move(engine::Vec3 dir) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
