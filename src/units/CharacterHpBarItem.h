#pragma once
// The pooled bar drawn over a unit: a fill whose horizontal scale shows the hit points left,
// coloured by side. It can be hidden (the first levels' tutorial) and still follow its unit.
#include "core/Item.h"
#include "data/CharacterSide.h"
#include "engine/core/Color.h"

namespace engine {
class SpriteRenderer;
}

class CharacterHpBarItem : public Taviron::Item {
public:
    engine::SpriteRenderer* slider = nullptr;
    engine::Color playerColor = engine::Color::Hex(0x4CD964);
    engine::Color enemyColor = engine::Color::Hex(0xFF3B30);

    void SetData(CharacterSide side);
    // Draws the bar and its fill, or neither.
    void SetShown(bool shown);
};
