#include "units/CharacterHpBarItem.h"

#include "engine/render/SpriteRenderer.h"

void CharacterHpBarItem::SetData(CharacterSide side) {
    if (slider) slider->color = side == CharacterSide::Player ? playerColor : enemyColor;
}
