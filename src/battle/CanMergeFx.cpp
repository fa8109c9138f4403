#include "battle/CanMergeFx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/ItemID.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr engine::Vec3 kGlowAt{0, 0.02f, 0};
constexpr engine::Vec3 kArrowAt{0.46f, 1.0f, 0};
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}  // namespace

Vestrel::GameCore::ContentEntry CanMergeFx::Entry() {
    return {{"CanMerge_fx", BuildTemplate}, "fx/CanMerge_fx"};
}

void CanMergeFx::BuildTemplate(engine::GameObject& root) {
    auto& fx = root.AddComponent<CanMergeFx>();
    fx.id = ItemID::CanMerge_fx;
    // Under the side ring (order 5), so the unit's side still shows through the glow.
    fx.glow = &FxPart::Make(root, "art/fx/board/hint_glow.svg", 1.3f, "Board", 4);
    fx.arrow = &FxPart::Make(root, "art/fx/board/hint_arrow.svg", 0.3f, "Character", 2200);
}

void CanMergeFx::Follow(MainCharacter* unit) {
    unit_ = unit;
    if (unit) transform().SetPosition(unit->transform().position());
}

void CanMergeFx::Initialize() {
    Taviron::Item::Initialize();
    clock_ = 0;
    unit_ = nullptr;
    Pose();
}

// Late, so a unit moved this frame (a held one) carries its hint in the same frame.
void CanMergeFx::LateUpdate() {
    clock_ += engine::Time::deltaTime();
    if (const MainCharacter* unit = unit_.get()) transform().SetPosition(unit->transform().position());
    Pose();
}

void CanMergeFx::Pose() {
    const float in = std::min(1.f, clock_ / kFadeIn);
    const float breath = 0.5f + 0.5f * std::sin(clock_ * kTwoPi / kBreath);
    const float bob = std::sin(clock_ * kTwoPi / kBob);
    if (glow) {
        glow->transform().localPosition = kGlowAt;
        const float s = 0.94f + 0.1f * breath;
        glow->transform().localScale = {s, s, 1};
        glow->color.a = in * (0.6f + 0.4f * breath);
    }
    if (arrow) {
        arrow->transform().localPosition = kArrowAt + engine::Vec3{0, 0.07f * bob, 0};
        arrow->color.a = in;
    }
}
