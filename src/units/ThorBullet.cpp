#include "units/ThorBullet.h"

#include <algorithm>
#include <cmath>

#include "core/ILiveContent.h"
#include "core/SoundManager.h"
#include "data/AnimData.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "units/MainCharacter.h"

using engine::Vec3;

namespace {
constexpr float kBoltShows = 0.45f;  // share of the life the bolt shows
}

// Room for a crowd taken when the pool makes it, not as it first strikes mid-battle.
ThorBullet::ThorBullet() { caught_.reserve(32); }

void ThorBullet::SetRoot(MainCharacter* _root, const AnimData* _animData) {
    root = _root;
    animData = _animData;
    if (!_root || !_animData) return;
    // Gather first: each hit shows a damage number, which joins the live list being walked.
    caught_.clear();
    const Vec3 at = transform().position();
    for (const auto& ref : Vestrel::GameCore::ILiveContent::all) {
        auto* unit = Vestrel::GameCore::ILiveContent::As<MainCharacter>(ref.get());
        if (!unit || unit->characterSide == _root->characterSide ||
            unit->GetState() == Taviron::BaseCharacter::State::Die)
            continue;
        if (Vec3::Distance(unit->transform().position(), at) <= explosionRadius) caught_.push_back(unit);
    }
    for (MainCharacter* unit : caught_)
        unit->GetHit(_root, _animData->dmg, _animData->direction, ItemID::None, {});
    caught_.clear();
}

void ThorBullet::Initialize() {
    Taviron::Item::Initialize();
    SoundManager::PlayOneOf(sounds);
    age_ = 0;
    Animate();
}

void ThorBullet::Update() {
    age_ += engine::Time::deltaTime();
    Animate();
}

void ThorBullet::Animate() {
    const float life = liveTime > 0 ? liveTime : 0.7f;
    const float u = std::clamp(age_ / life, 0.0f, 1.0f);
    if (bolt) {
        // A flash, a flicker, gone before the ring is.
        const float fade = std::clamp(1.0f - (u - 0.1f) / (kBoltShows - 0.1f), 0.0f, 1.0f);
        bolt->color.a = u < 0.1f ? 1.0f : fade * (0.75f + 0.25f * std::sin(age_ * 90.0f));
    }
    if (ring) {
        const float spread = 1.0f - (1.0f - u) * (1.0f - u);
        const float diameter = 2 * explosionRadius * (0.3f + 0.7f * spread);
        ring->size = {diameter, diameter * 0.5f};  // on the ground, seen from above at a slant
        ring->color.a = 1.0f - u * u;
    }
}

void ThorBullet::OnKill() {
    root.reset();
    animData = nullptr;
}
