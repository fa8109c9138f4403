#include "units/LaserLineRender.h"

#include <algorithm>
#include <cmath>

#include "core/ContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/CharacterTask.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

namespace {
constexpr float kRayLength = 100;
constexpr float kMissLength = 20;  // how far the beam shows when it meets nobody
constexpr float kKillPause = 0.15f;
}  // namespace

// Room for the ray's answers taken when the pool makes it, not as it first fires mid-battle.
LaserLineRender::LaserLineRender() { hits_.reserve(32); }

void LaserLineRender::Fire(MainCharacter* _root, engine::Transform* _boneTay, Vec3 _dir, int _dmg,
                           float _duration) {
    root = _root;
    boneTay = _boneTay;
    const float length = _dir.Length();
    dir = length > 1e-5f ? _dir * (1.0f / length) : Vec3{};
    dmg = _dmg;
    duration = _duration;
    transform().localRotation = 0;  // every beam starts as its template
    SoundManager::PlayOneOf(sounds);
    if (beaming_) StopCoroutine(beaming_);
    beaming_ = StartCoroutine(Beam());
}

engine::Routine LaserLineRender::Beam() {
    MainCharacter* shooter = root.get();
    // The beam stands where the task put it, at the hand as the shooter faces.
    if (shooter && shooter->data)
        startFx_ = ContentPoolable::Emit(shooter->data->tu_skill_fx, transform().position());
    hitCoolDown = duration / 3;
    float h = 0;
    const int mask = engine::Physics2D::LayerBit(
        PhysicsLayers::OpponentsOf(shooter ? static_cast<int>(shooter->characterSide) : 0));
    while (duration > 0) {
        shooter = root.get();
        const bool shooterDown = !shooter || shooter->hp() < 1;
        const Vec3 from = transform().position();
        const Vec3 b = dir.TurnedZ(transform().localRotation);
        engine::Physics2D::RaycastAll(from.xy(), b.xy(), kRayLength, mask, hits_);
        MainCharacter* burnt = nullptr;
        if (hits_.empty()) {
            Show(from, from + b * kMissLength);
            if (shooter)
                if (MainCharacter* opponent = Taviron::CharacterTask::NearestOpponent(*shooter, from))
                    TurnToward(from, opponent->BellyPosition());
        } else if (h <= 0) {
            burnt = hits_.front().collider->gameObject().GetComponentInParent<MainCharacter>();
            if (burnt && burnt->GetState() != Taviron::BaseCharacter::State::Die) {
                burnt->GetHit(shooter, dmg, AnimDirection::Xuong, ItemID::None, {});
                const Vec3 belly = burnt->BellyPosition();
                Show(from, from + b * Vec3::Distance(from, belly));
                if (shooter && shooter->data) ContentPoolable::Emit(shooter->data->bulletDestroy, belly);
                h = hitCoolDown;
            } else {
                burnt = nullptr;
            }
        }
        if (shooterDown) break;  // its last burn is done; the beam goes with its shooter
        if (burnt && burnt->hp() < 0) {
            // A kill: the beam holds a moment, then may burn the next unit on the next frame.
            for (float t = 0; t < kKillPause; t += engine::Time::deltaTime())
                co_await engine::Wait::NextFrame();
            h = 0;
        }
        duration -= engine::Time::deltaTime();
        h -= engine::Time::deltaTime();
        if (duration > 0) co_await engine::Wait::NextFrame();
    }
    End();
}

void LaserLineRender::TurnToward(Vec3 from, Vec3 point) {
    // The orientation that brings the beam onto the point, reached by at most turnSpeed a second.
    const float wanted = (point - from).AngleZ() - dir.AngleZ();
    const float delta = std::remainder(wanted - transform().localRotation, 360.0f);
    const float step = turnSpeed * engine::Time::deltaTime();
    transform().localRotation += std::clamp(delta, -step, step);
}

void LaserLineRender::Show(Vec3 from, Vec3 to) {
    if (lineRenderer) {
        lineRenderer->points[0] = from;
        lineRenderer->points[1] = to;
        lineRenderer->SetEnabled(true);
    }
    if (glow) {
        engine::Transform& halo = glow->transform();
        halo.SetPosition(Vec3::Lerp(from, to, 0.5f));
        halo.localRotation = (to - from).AngleZ() - transform().localRotation;
        glow->size = {Vec3::Distance(from, to), width * 4};
        glow->SetEnabled(true);
    }
}

void LaserLineRender::Hide() {
    if (lineRenderer) lineRenderer->SetEnabled(false);
    if (glow) glow->SetEnabled(false);
    shown_ = 0;
}

void LaserLineRender::Update() {
    // A live beam shimmers: its core breathes a little.
    if (!lineRenderer || !lineRenderer->enabled()) return;
    shown_ += engine::Time::deltaTime();
    lineRenderer->width = width * (1.0f + 0.25f * std::sin(shown_ * 40.0f));
}

void LaserLineRender::End() {
    Hide();
    if (Taviron::Item* fx = startFx_.get()) fx->Kill();
    startFx_.reset();
    if (IsLive()) Kill();
}

void LaserLineRender::OnKill() {
    Hide();
    beaming_ = {};
    root.reset();
    boneTay = nullptr;
    if (Taviron::Item* fx = startFx_.get()) fx->Kill();
    startFx_.reset();
}
