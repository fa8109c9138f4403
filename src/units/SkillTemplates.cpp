#include "units/SkillTemplates.h"

#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "core/ContentPoolable.h"
#include "core/ILiveContent.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "data/ItemType.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Routines.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"
#include "engine/tween/Tweens.h"
#include "units/BattleContext.h"
#include "units/GUN_Bullet.h"
#include "units/GUN_Spread_Bullet.h"
#include "units/MainCharacter.h"
#include "units/SKill_Ice_Hit.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/SkillHit.h"
#include "units/Skill_BALL.h"
#include "units/Skill_ICE.h"

using engine::GameObject;
using engine::Vec3;
using Vestrel::GameCore::ContentEntry;

namespace {

constexpr float kSkeletonScale = 0.01f;  // skeleton units per world unit, as the units
// Sorting orders on "Character" for what flies over the units.
constexpr int kProjectileOrder = 2000;
constexpr int kGustOrder = 2200;

std::string SkeletonFile(ItemID id) { return "skeletons/" + std::string(ToString(id)) + ".json"; }

// The item's skeleton on a child "Anim", drawn on "Character"; none when skeletons are left out.
engine::SkeletonRenderer* AddSkeleton(GameObject& go, ItemID id, bool skeletons) {
    if (!skeletons) return nullptr;
    GameObject& child = GameObject::Create("Anim", &go);
    auto& skeleton =
        child.AddComponent<engine::SkeletonRenderer>(engine::SkeletonCache::Get(SkeletonFile(id)));
    skeleton.unitScale = kSkeletonScale;
    skeleton.SetSortingLayer("Character");
    // Its track and the queue behind it are made now: the first play comes mid-battle.
    const auto& animations = skeleton.skeleton().Data().Animations();
    if (!animations.empty()) {
        skeleton.state().SetAnimation(0, animations.front(), false);
        skeleton.state().AddAnimation(0, animations.back().Name(), false);
        skeleton.state().ClearTracks();
    }
    return &skeleton;
}

void AddPicture(GameObject& go, ItemID id, float width, int order) {
    auto& picture = go.AddComponent<engine::SpriteRenderer>();
    picture.picture = "art/projectiles/" + std::string(ToString(id)) + ".svg";
    picture.size = {width, 0};
    picture.SetSortingLayer("Character");
    picture.sortingOrder = order;
}

// A body the game moves itself, with a trigger area that finds the units it passes.
template <class Shape>
Shape& AddTriggerBody(GameObject& go) {
    go.layer = PhysicsLayers::Skill;
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Kinematic;
    body.gravityScale = 0;
    auto& area = go.AddComponent<Shape>();
    area.isTrigger = true;
    return area;
}

void BuildCab(GameObject& go, bool skeletons) {
    auto& cab = go.AddComponent<SkillCAB>();
    cab.id = ItemID::CAB;
    auto& area = AddTriggerBody<engine::BoxCollider2D>(go);
    area.size = {1.7f, 0.8f};
    area.offset = {0, 0.45f};
    cab.anim = AddSkeleton(go, ItemID::CAB, skeletons);
    cab.render = cab.anim;
}

void BuildGun(GameObject& go, bool skeletons) {
    auto& gun = go.AddComponent<SkillGUN>();
    gun.id = ItemID::GUN;
    const engine::SkeletonData& data = engine::SkeletonCache::Get(SkeletonFile(ItemID::GUN));
    gun.skeletonData = &data;
    gun.anim = AddSkeleton(go, ItemID::GUN, skeletons);
    // The muzzle where it is as the shell leaves: "2" at the shot.
    engine::Skeleton pose(data);
    pose.SetToSetupPose();
    if (const engine::Animation* fire = data.FindAnimation("2")) fire->Apply(pose, SkillGUN::kShotMoment);
    pose.UpdateWorldTransform();
    const engine::Vec2 muzzle = pose.BoneWorldPosition("muzzle").value_or(engine::Vec2{0, 100});
    GameObject& bone = GameObject::Create("bone_sung", &go);
    bone.transform().localPosition = {muzzle.x * kSkeletonScale, muzzle.y * kSkeletonScale, 0};
    gun.boneSung = &bone.transform();
}

void BuildShell(GameObject& go, bool visuals) {
    auto& shell = go.AddComponent<GUN_Bullet>();
    shell.id = ItemID::GUN_Bullet;
    shell.autoKill = true;
    shell.liveTime = GUN_Bullet::kRiseTime + 0.5f;
    AddTriggerBody<engine::CircleCollider2D>(go).radius = 0.2f;
    if (visuals) AddPicture(go, ItemID::GUN_Bullet, 0.7f, kProjectileOrder);
}

void BuildSplinter(GameObject& go, bool visuals) {
    auto& splinter = go.AddComponent<GUN_Spread_Bullet>();
    splinter.id = ItemID::GUN_Spread_Bullet;
    splinter.autoKill = true;
    splinter.liveTime = 1.2f;  // far off the screen by then
    AddTriggerBody<engine::CircleCollider2D>(go).radius = 0.15f;
    if (visuals) AddPicture(go, ItemID::GUN_Spread_Bullet, 0.42f, kProjectileOrder);
}

void BuildBall(GameObject& go, bool visuals) {
    constexpr float kRadius = 0.4f;
    constexpr float kLaunchSpeed = 14;  // world units a second after its push
    auto& ball = go.AddComponent<Skill_BALL>();
    ball.id = ItemID::BALL;
    ball.autoKill = true;
    ball.liveTime = 7;  // long enough to bounce, then roll off the screen
    ball.radius = kRadius;
    go.layer = PhysicsLayers::Skill;
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.gravityScale = 0;
    body.linearDrag = 0;
    body.angularDrag = 0;
    body.freezeRotation = true;  // its picture rolls instead
    ball.myRigidbody2D = &body;
    auto& shape = go.AddComponent<engine::CircleCollider2D>();
    shape.radius = kRadius;
    shape.bounciness = 1;
    shape.friction = 0;
    // Light enough that its one push sends it off at kLaunchSpeed.
    const float area = std::numbers::pi_v<float> * kRadius * kRadius;
    shape.density = static_cast<float>(ball.speed) * Skill_BALL::kPushTime / (kLaunchSpeed * area);
    if (!visuals) return;
    GameObject& shadow = GameObject::Create("Shadow", &go);
    auto& shade =
        shadow.AddComponent<engine::SpriteRenderer>("art/skills/BALL_shadow.svg", engine::Vec2{1.0f, 0});
    shadow.transform().localPosition = {0.08f, -0.42f, 0};
    shade.SetSortingLayer("Character");
    shade.sortingOrder = kProjectileOrder - 1;
    GameObject& picture = GameObject::Create("Ball", &go);
    auto& sprite =
        picture.AddComponent<engine::SpriteRenderer>("art/skills/BALL_ball.svg", engine::Vec2{1.0f, 0});
    sprite.SetSortingLayer("Character");
    sprite.sortingOrder = kProjectileOrder + 1;
    ball.spin = &picture.transform();
}

void BuildIceBlock(GameObject& go, bool skeletons) {
    auto& block = go.AddComponent<Skill_ICE>();
    block.id = ItemID::ICE;
    block.anim = AddSkeleton(go, ItemID::ICE, skeletons);
    block.render = block.anim;
}

void BuildGust(GameObject& go, bool skeletons) {
    auto& gust = go.AddComponent<SKill_Ice_Hit>();
    gust.id = ItemID::Skill_ICE_Hit;
    gust.autoKill = true;
    gust.liveTime = gust.duration;
    gust.anim = AddSkeleton(go, ItemID::Skill_ICE_Hit, skeletons);
    if (gust.anim) gust.anim->sortingOrder = kGustOrder;
}

ContentEntry Entry(ItemID id, std::function<void(GameObject&)> build) {
    const std::string name(ToString(id));
    return {{name, std::move(build)}, "skills/" + name};
}

}  // namespace

std::vector<ContentEntry> SkillTemplates::Entries(bool skeletons, bool visuals) {
    std::vector<ContentEntry> entries;
    // An item whose skeleton is broken content is left out, with one line of error, rather than
    // stopping the game when the battle stocks it; its skill is then simply not cast.
    const auto add = [&entries](ItemID id, bool readsSkeleton, std::function<void(GameObject&)> build) {
        std::string error;
        if (readsSkeleton && !engine::SkeletonCache::TryGet(SkeletonFile(id), error)) {
            engine::Log::Error(error + "; " + std::string(ToString(id)) + " is left out");
            return;
        }
        entries.push_back(Entry(id, std::move(build)));
    };
    add(ItemID::CAB, skeletons, [skeletons](GameObject& go) { BuildCab(go, skeletons); });
    add(ItemID::GUN, true, [skeletons](GameObject& go) { BuildGun(go, skeletons); });  // its muzzle
    add(ItemID::GUN_Bullet, false, [visuals](GameObject& go) { BuildShell(go, visuals); });
    add(ItemID::GUN_Spread_Bullet, false, [visuals](GameObject& go) { BuildSplinter(go, visuals); });
    add(ItemID::BALL, false, [visuals](GameObject& go) { BuildBall(go, visuals); });
    add(ItemID::ICE, skeletons, [skeletons](GameObject& go) { BuildIceBlock(go, skeletons); });
    add(ItemID::Skill_ICE_Hit, skeletons, [skeletons](GameObject& go) { BuildGust(go, skeletons); });
    return entries;
}

void SkillTemplates::Stock(size_t enemies) {
    using Vestrel::GameCore::ContentPoolable;
    constexpr size_t kEffectsEach = 8;  // hits showing at once over a row, a burst and a bounce
    const size_t frozen = enemies / 2;
    for (ItemID id : {ItemID::CAB, ItemID::GUN, ItemID::GUN_Bullet, ItemID::BALL, ItemID::Skill_ICE_Hit})
        ContentPoolable::Stock(id, 1);
    ContentPoolable::Stock(ItemID::GUN_Spread_Bullet, GUN_Bullet::kBulletNumbers);
    ContentPoolable::Stock(ItemID::ICE, frozen);
    for (ItemID fx : ItemType::listHitFx()) ContentPoolable::Stock(fx, kEffectsEach);
    // The frost strike shows a number over every enemy at once, on top of one a unit the fight shows
    // (what the units stock as the battle starts), each a child of the overlay.
    const size_t units =
        Vestrel::GameCore::ILiveContent::Count<MainCharacter>([](MainCharacter&) { return true; });
    ContentPoolable::Stock(ItemID::DmgItem, units + enemies + kEffectsEach);
    if (engine::GameObject* overlay = BattleContext::overlayCanvas.get())
        overlay->ReserveChildren(overlay->children().size() + ContentPoolable::MadeOf(ItemID::DmgItem));
    const size_t routines = 4 + frozen;  // truck, gun, gust, ball's cast and the ice blocks
    engine::Routines::Reserve(engine::Routines::Count() + routines);
    engine::RoutineFramePool::Reserve(routines);
    // Three tweens a damage number and one a moving item (truck, gun, shell) on top of what runs.
    engine::Tweens::Reserve(engine::Tweens::Count() + 3 * (enemies + kEffectsEach) + 4);
}

void SkillTemplates::PrepareTextures(const engine::Camera& camera) {
    using Vestrel::GameCore::Content;
    constexpr float kStep = 1.f / 480;          // much finer than a frame: a growing piece meets every size
    constexpr float kUnitScales[] = {1, 1.5f};  // the ice block stands on bosses too, half as big again
    const float ppu = camera.PixelsPerUnit();
    const auto model = [](ItemID id) { return Content::GetPrefab(id); };
    for (ItemID id : {ItemID::CAB, ItemID::GUN, ItemID::ICE, ItemID::Skill_ICE_Hit}) {
        Taviron::Item* item = model(id);
        auto* skeleton =
            item ? item->gameObject().GetComponentInChildren<engine::SkeletonRenderer>(true) : nullptr;
        if (!skeleton) continue;
        for (const engine::Animation& animation : skeleton->skeleton().Data().Animations())
            for (float t = 0; t <= animation.Duration() + kStep / 2; t += kStep) {
                skeleton->instance.Play(animation.Name(), false);
                skeleton->instance.Advance(t);
                for (float scale : std::span(kUnitScales).first(id == ItemID::ICE ? 2 : 1)) {
                    const float k = ppu * skeleton->unitScale * scale;
                    engine::SkeletonDrawing::Prepare(skeleton->skeleton().BuildDrawList(),
                                                     {k, 0, 0, -k, 0, 0});
                }
            }
    }
    std::vector<std::pair<ItemID, float>> pictures{
        {ItemID::BALL, 1}, {ItemID::GUN_Bullet, 1}, {ItemID::GUN_Spread_Bullet, 1}};
    for (ItemID fx : ItemType::listHitFx()) pictures.emplace_back(fx, SkillHit::kEffectScale);
    std::vector<engine::SpriteRenderer*> sprites;
    for (const auto& [id, scale] : pictures) {
        Taviron::Item* item = model(id);
        if (!item) continue;
        sprites.clear();
        item->gameObject().GetComponentsInChildren(sprites, true);
        for (const engine::SpriteRenderer* sprite : sprites) {
            if (sprite->picture.empty()) continue;
            const engine::Vec2 size = sprite->DrawSize() * (ppu * scale);
            engine::Textures::Svg(sprite->picture, static_cast<int>(std::ceil(size.x)),
                                  static_cast<int>(std::ceil(size.y)));
        }
    }
}

void SkillTemplates::Damages(ItemID skill, int dmg, std::vector<int>& out) {
    switch (skill) {
        case ItemID::GUN:
            // The shell as the pool makes it, from its template.
            if (const auto* shell = dynamic_cast<const GUN_Bullet*>(
                    Vestrel::GameCore::Content::GetPrefab(ItemID::GUN_Bullet)))
                shell->Damages(dmg, out);
            break;
        case ItemID::BALL:
            Skill_BALL::Damages(dmg, out);
            break;
        default:
            out.push_back(dmg);
    }
}
