#include "units/Skill_BALL.h"

#include <numbers>

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "units/SkillHit.h"

void Skill_BALL::SetData(int _dmg, engine::Vec3 targetPos, float& _duration) {
    isActive = false;
    _duration = duration;
    dmg = _dmg;
    bounce = 0;
    const engine::Vec2 way = (targetPos - transform().position()).xy();
    const float length = way.Length();
    const engine::Vec2 direction = length > 1e-5f ? way / length : engine::Vec2{};
    if (myRigidbody2D) {
        myRigidbody2D->SetVelocity({});
        myRigidbody2D->AddForce(direction * (static_cast<float>(speed) * kPushTime),
                                engine::ForceMode2D::Impulse);
    }
    mapColliderParent = engine::SceneManager::FindWithTag(kWallTag);
}

void Skill_BALL::SetWalls(bool on) {
    if (engine::GameObject* walls = mapColliderParent.get())
        for (const auto& wall : walls->children()) wall->SetActive(on);
}

void Skill_BALL::OnCollisionEnter2D(engine::Collider2D& other) {
    if (other.gameObject().tag == kWallTag) {
        if (!isActive) {
            SetWalls(true);
            isActive = true;
        }
        if (bounce > 0) dmg = Halved(dmg);
        SoundManager::Play("BALL");
        ++bounce;
    }
    if (bounce >= bounceTime - 1) SetWalls(false);
}

void Skill_BALL::OnTriggerEnter2D(engine::Collider2D& other) {
    if (MainCharacter* unit = SkillHit::Enemy(other)) SkillHit::Strike(*unit, dmg);
}

void Skill_BALL::Damages(int dmg, std::vector<int>& out) {
    out.push_back(dmg);
    for (int next = Halved(dmg); next != dmg; next = Halved(dmg)) out.push_back(dmg = next);
}

void Skill_BALL::Update() {
    if (!spin || !myRigidbody2D || radius <= 0) return;
    // Rolls the way it moves: clockwise when heading right.
    const engine::Vec2 v = myRigidbody2D->velocity();
    const float degrees = v.Length() * engine::Time::deltaTime() / radius * 180.f / std::numbers::pi_v<float>;
    spin->localRotation += v.x >= 0 ? -degrees : degrees;
}
