#include "units/CharacterBadge.h"

#include <algorithm>
#include <string>

#include "data/ItemType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "units/MainCharacter.h"

namespace {
constexpr const char* kPlayerRing = "art/board/ring_player.svg";
constexpr const char* kEnemyRing = "art/board/ring_enemy.svg";
constexpr engine::Vec3 kRingAt{0, 0.02f, 0};
// About 30 pixels on a phone, by the unit's left foot: low in its own slot, so that it stays
// on the board for the top enemy row and off the path between the halves for the front rows.
constexpr float kBadgeSize = 0.6f;
constexpr engine::Vec3 kBadgeAt{-0.4f, 0, 0};

std::string BadgePicture(int tier) { return "art/board/tier_" + std::to_string(tier) + ".svg"; }
}  // namespace

CharacterBadge& CharacterBadge::Build(engine::GameObject& unitRoot) {
    engine::GameObject& go = engine::GameObject::Create("Badge", &unitRoot);
    auto& module = go.AddComponent<CharacterBadge>();
    engine::GameObject& ringObject = engine::GameObject::Create("SideRing", &go);
    ringObject.transform().localPosition = kRingAt;
    module.ring = &ringObject.AddComponent<engine::SpriteRenderer>(kPlayerRing, engine::Vec2{0.95f, 0});
    module.ring->SetSortingLayer("Board");  // on the ground: under every unit
    module.ring->sortingOrder = 5;
    engine::GameObject& badgeObject = engine::GameObject::Create("TierBadge", &go);
    module.badge = &badgeObject.AddComponent<engine::SpriteRenderer>(BadgePicture(1),
                                                                     engine::Vec2{kBadgeSize, kBadgeSize});
    module.badge->SetSortingLayer("Character");
    module.badge->sortingOrder = kBadgeOrder;
    // Hidden until set-up: an authored unit on an editing board shows neither.
    module.Show(false);
    return module;
}

int CharacterBadge::Tier(ItemID id) {
    for (const auto* order : {&ItemType::meelesMergeOrder(), &ItemType::rangesMergeOrder()})
        if (const auto it = std::ranges::find(*order, id); it != order->end())
            return static_cast<int>(it - order->begin()) + 1;
    return 0;
}

void CharacterBadge::Init() {
    if (!root) return;
    if (ring) ring->picture = root->characterSide == CharacterSide::Player ? kPlayerRing : kEnemyRing;
    const int tier = Tier(root->id);
    if (badge && tier > 0) badge->picture = BadgePicture(tier);
    Show(true);
    if (badge) badge->gameObject().SetActive(tier > 0);
}

void CharacterBadge::OnUpdate() {
    BaseCharacterModule::OnUpdate();
    if (!badge || !rootTf) return;
    // An enlarged unit stands in a slot of the same size: the badge keeps its size and its place.
    const float s = std::max(0.01f, rootTf->localScale.x);
    engine::Transform& tf = badge->transform();
    tf.localScale = {1 / s, 1 / s, 1};
    tf.localPosition = kBadgeAt * (1 / s);
}

void CharacterBadge::OnDie() { Show(false); }

void CharacterBadge::Show(bool shown) {
    for (engine::SpriteRenderer* part : {ring, badge})
        if (part && part->gameObject().activeSelf() != shown) part->gameObject().SetActive(shown);
}
