#include "battle/MergeLine.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr engine::Color kCore = engine::Color::Hex(0xFFF3B0);
constexpr engine::Color kGlow = engine::Color::Hex(0xFFB830, 0.45f);
constexpr float kCoreWidth = 0.14f, kGlowWidth = 0.4f;
constexpr float kNodeSize = 0.62f, kTipSize = 0.7f;
constexpr const char* kNodePicture = "art/fx/board/line_node.svg";
constexpr const char* kTipPicture = "art/fx/board/line_tip.svg";

engine::SpriteRenderer& Sprite(const char* name, engine::GameObject& parent, const char* picture, float size,
                               int order) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto& sprite = go.AddComponent<engine::SpriteRenderer>(picture, engine::Vec2{size, size});
    sprite.SetSortingLayer("Effect");
    sprite.sortingOrder = order;
    go.SetActive(false);
    return sprite;
}
engine::LineRenderer& Band(const char* name, engine::GameObject& parent, float width, engine::Color color,
                           int order) {
    auto& band = engine::GameObject::Create(name, &parent).AddComponent<engine::LineRenderer>();
    band.width = width;
    band.color = color;
    band.SetSortingLayer("Effect");
    band.sortingOrder = order;
    return band;
}
}  // namespace

MergeLine& MergeLine::Create() {
    engine::GameObject& root = engine::GameObject::Create("MergeLine");
    auto& line = root.AddComponent<MergeLine>();
    line.glow_ = &Band("Glow", root, kGlowWidth, kGlow, 10);
    line.core_ = &Band("Core", root, kCoreWidth, kCore, 11);
    for (int i = 0; i < kMaxNodes; ++i)
        line.nodes_.push_back(
            &Sprite(("Node" + std::to_string(i)).c_str(), root, kNodePicture, kNodeSize, 12));
    line.tip_ = &Sprite("Tip", root, kTipPicture, kTipSize, 13);
    root.SetActive(false);
    return line;
}

int MergeLine::positionCount() const { return core_ ? static_cast<int>(core_->points.size()) : 0; }

void MergeLine::SetPositionCount(int count) {
    if (!core_) return;
    const auto n = static_cast<size_t>(count < 0 ? 0 : count);
    core_->points.resize(n, core_->points.empty() ? engine::Vec3{} : core_->points.back());
}

void MergeLine::SetPosition(int index, engine::Vec3 point) {
    if (core_ && index >= 0 && index < positionCount()) core_->points[static_cast<size_t>(index)] = point;
}

engine::Vec3 MergeLine::GetPosition(int index) const {
    return core_ && index >= 0 && index < positionCount() ? core_->points[static_cast<size_t>(index)]
                                                          : engine::Vec3{};
}

void MergeLine::Show(bool shown) {
    if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
    clock_ = 0;
}

bool MergeLine::shown() const { return gameObject().activeSelf(); }

void MergeLine::LateUpdate() {
    if (!core_ || !glow_) return;
    clock_ += engine::Time::deltaTime();
    glow_->points = core_->points;
    // The glow breathes so the line reads as live while the finger holds it.
    const float pulse = 0.5f + 0.5f * std::sin(clock_ * 7.f);
    glow_->color = kGlow.WithAlpha(kGlow.a * (0.75f + 0.25f * pulse));
    const int count = positionCount();
    const int chained = count > 0 ? count - 1 : 0;
    for (int i = 0; i < kMaxNodes; ++i) {
        engine::SpriteRenderer* node = nodes_[static_cast<size_t>(i)];
        const bool used = i < chained;
        if (node->gameObject().activeSelf() != used) node->gameObject().SetActive(used);
        if (!used) continue;
        node->transform().SetPosition(core_->points[static_cast<size_t>(i)]);
        // Scaled through the transform: a new drawn size would rasterise the picture again.
        const float s = 1 + 0.08f * pulse;
        node->transform().localScale = {s, s, 1};
    }
    const bool tipShown = count >= 2;
    if (tip_->gameObject().activeSelf() != tipShown) tip_->gameObject().SetActive(tipShown);
    if (tipShown) {
        tip_->transform().SetPosition(core_->points.back());
        tip_->transform().localRotation = clock_ * 120.f;
    }
}
