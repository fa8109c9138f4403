#pragma once
// CharacterBadge: the module that tells a unit apart on a crowded board. A ring of its side's colour
// under its feet (blue for the player, red for the enemy), so two sides that clash on one cell can
// still be told apart, and a badge with its tier number by its left foot, inside its own slot
// (a colour and an outline of its own per tier), since tiers of one kind look alike at board size.
// Both show from set-up and go when the unit dies. The badge keeps its size and its place on an
// enlarged unit (a boss, a fused bonus unit).
#include "units/BaseCharacterModule.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class CharacterBadge : public BaseCharacterModule {
public:
    static constexpr int kBadgeOrder = 3010;  // over every hit-point bar

    engine::SpriteRenderer* ring = nullptr;
    engine::SpriteRenderer* badge = nullptr;

    // The module's object under a unit's root, with its ring and badge.
    static CharacterBadge& Build(engine::GameObject& unitRoot);
    // 1 for the first tier of a melee or ranged kind, up to 10; 0 for anything else.
    static int Tier(ItemID id);

    void Init() override;
    void OnUpdate() override;
    void OnDie() override;

private:
    void Show(bool shown);
};
