#include "units/ItemTemplates.h"

#include <string>

#include "data/ItemDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/Bullet.h"
#include "units/FxItem.h"
#include "units/I_Bullet.h"
#include "units/LaserLineRender.h"
#include "units/ThorBullet.h"
#include "units/W_Bullet.h"

using engine::GameObject;

namespace {

constexpr int kProjectileOrder = 2000;  // over the units
constexpr int kEffectOrder = 2100;

std::string PictureOf(const std::string& authored, const char* folder, ItemID id) {
    return authored.empty() ? std::string(folder) + ToString(id) + ".svg" : authored;
}

engine::SpriteRenderer& AddPicture(GameObject& go, std::string picture, float width, int order) {
    auto& sprite = go.AddComponent<engine::SpriteRenderer>();
    sprite.picture = std::move(picture);
    sprite.size = {width, 0};
    sprite.SetSortingLayer("Character");
    sprite.sortingOrder = order;
    return sprite;
}

// Moved kinematically with a trigger area, so contacts with unit areas are reported.
void AddTriggerBody(GameObject& go, float radius) {
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Kinematic;
    body.gravityScale = 0;
    auto& area = go.AddComponent<engine::CircleCollider2D>();
    area.isTrigger = true;
    area.radius = radius;
}

// Pictures point along +x; a projectile that turns its object by the heading minus 90 degrees
// carries its picture on a child turned back by 90.
engine::Transform* AddUprightPicture(GameObject& go, const ProjectileData& data) {
    GameObject& child = GameObject::Create("Picture", &go);
    child.transform().localRotation = 90;
    AddPicture(child, PictureOf(data.picture, "art/projectiles/", data.id), data.size, kProjectileOrder);
    return &child.transform();
}

Taviron::Item& BuildOfClass(GameObject& go, const ProjectileData& data, bool visuals) {
    const std::string picture = PictureOf(data.picture, "art/projectiles/", data.id);
    switch (data.kind) {
        case ProjectileClass::I_Bullet: {
            auto& rocket = go.AddComponent<I_Bullet>();
            rocket.speed = data.speed;
            rocket.noiseCurve = data.noiseCurve;
            rocket.MinNoise = {data.minNoiseX, data.minNoiseY};
            rocket.MaxNoise = {data.maxNoiseX, data.maxNoiseY};
            AddTriggerBody(go, data.radius);
            if (visuals) rocket.picture = AddUprightPicture(go, data);
            return rocket;
        }
        case ProjectileClass::W_Bullet: {
            auto& shot = go.AddComponent<W_Bullet>();
            shot.speed = data.speed;
            AddTriggerBody(go, data.radius);
            if (visuals) AddUprightPicture(go, data);
            return shot;
        }
        case ProjectileClass::LaserLineRender: {
            auto& beam = go.AddComponent<LaserLineRender>();
            beam.sounds = data.sounds;
            beam.turnSpeed = data.turnSpeed;
            beam.width = data.width;
            if (visuals) {
                GameObject& halo = GameObject::Create("Glow", &go);
                auto& glow = AddPicture(halo, picture, 1, kProjectileOrder);
                glow.color = engine::Color::Hex(data.glowColor);
                glow.rasterSize = {256, 48};  // stretched to the beam's length every frame
                glow.SetEnabled(false);
                beam.glow = &glow;
                auto& core = go.AddComponent<engine::LineRenderer>();
                core.points.assign(2, {});
                core.width = data.width;
                core.color = engine::Color::Hex(data.color);
                core.SetSortingLayer("Character");
                core.sortingOrder = kProjectileOrder + 1;
                core.SetEnabled(false);
                beam.lineRenderer = &core;
            }
            return beam;
        }
        case ProjectileClass::ThorBullet: {
            auto& blast = go.AddComponent<ThorBullet>();
            blast.sounds = data.sounds;
            blast.explosionRadius = data.explosionRadius;
            if (visuals) {
                const float reach = 2 * data.explosionRadius;
                GameObject& ground = GameObject::Create("Ring", &go);
                blast.ring = &AddPicture(ground, "art/projectiles/ThorBullet_ring.svg", reach, kEffectOrder);
                blast.ring->rasterSize = {192, 96};
                GameObject& sky = GameObject::Create("Bolt", &go);
                blast.bolt = &AddPicture(sky, picture, data.size, kEffectOrder + 1);
                blast.bolt->pivot = {0.5f, 0.05f};  // it strikes the ground at the blast's feet
            }
            return blast;
        }
        case ProjectileClass::Bullet:
            break;
    }
    auto& bullet = go.AddComponent<Bullet>();
    bullet.speed = data.speed;
    AddTriggerBody(go, data.radius);
    if (visuals) {
        auto& sprite = AddPicture(go, picture, data.size, kProjectileOrder);
        // The growing shot changes size every frame of its first half second.
        if (data.id == ItemID::LokiBullet) sprite.rasterSize = {96, 0};
    }
    return bullet;
}

}  // namespace

void ItemTemplates::BuildProjectile(GameObject& go, ItemID id, bool visuals) {
    const ProjectileData data = ItemDataManager::Instance().Projectile(id);
    Taviron::Item& item = BuildOfClass(go, data, visuals);
    item.id = id;
    item.autoKill = data.liveTime > 0;
    item.liveTime = data.liveTime;
}

void ItemTemplates::BuildEffect(GameObject& go, ItemID id, bool visuals) {
    const EffectData data = ItemDataManager::Instance().Effect(id);
    auto& fx = go.AddComponent<FxItem>();
    fx.id = id;
    fx.autoKill = true;
    fx.liveTime = data.liveTime;
    fx.size = data.size;
    fx.growFrom = data.growFrom;
    fx.growTo = data.growTo;
    fx.spin = data.spin;
    fx.fade = data.fade;
    fx.clips = data.sounds;  // also without visuals: a silent run draws the same numbers
    if (!visuals) return;
    GameObject& child = GameObject::Create("Picture", &go);
    fx.picture = &AddPicture(child, PictureOf(data.picture, "art/fx/", id), data.size, kEffectOrder);
    if (data.growFrom != data.growTo) fx.picture->rasterSize = {128, 0};
}
