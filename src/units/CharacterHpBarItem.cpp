#include "units/CharacterHpBarItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void CharacterHpBarItem::SetData(CharacterSide side) {
    if (slider) slider->color = side == CharacterSide::Player ? playerColor : enemyColor;
}

void CharacterHpBarItem::SetShown(bool shown) {
    if (auto* back = gameObject().GetComponent<engine::SpriteRenderer>()) back->SetEnabled(shown);
    if (slider) slider->SetEnabled(shown);
}
