#include "units/FxItem.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kFadeFrom = 0.4f;  // share of the life after which a fading effect fades
}

void FxItem::Initialize() {
    Taviron::Item::Initialize();
    age_ = 0;
    Animate();
    SoundManager::PlayOneOf(clips);
}

void FxItem::Update() {
    if (!Moves()) return;
    age_ += engine::Time::deltaTime();
    Animate();
}

void FxItem::Animate() {
    if (!picture || !Moves()) return;
    const float u = liveTime > 0 ? std::clamp(age_ / liveTime, 0.0f, 1.0f) : 0.0f;
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    picture->size = {size * (growFrom + (growTo - growFrom) * eased), 0};
    picture->transform().localRotation = spin * eased;
    if (fade) picture->color.a = u < kFadeFrom ? 1.0f : 1.0f - (u - kFadeFrom) / (1.0f - kFadeFrom);
}
