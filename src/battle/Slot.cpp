#include "battle/Slot.h"

#include "battle/BoardGeometry.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "engine/physics/BoxCollider2D.h"

namespace {
constexpr const char* kPlayerPicture = "art/board/slot.svg";
constexpr const char* kEnemyPicture = "art/board/slot_enemy.svg";
}  // namespace

void Slot::BuildTemplate(engine::GameObject& root) {
    root.layer = PhysicsLayers::Slot;
    auto& slot = root.AddComponent<Slot>();
    slot.id = ItemID::Slot_0;
    const float size = BoardGeometry::kSlotSize * 0.94f;
    engine::GameObject& model = engine::GameObject::Create("model", &root);
    auto& picture = model.AddComponent<engine::SpriteRenderer>(kEnemyPicture, engine::Vec2{size, size});
    picture.SetSortingLayer("Board");
    slot.model = &picture;
    engine::GameObject& highlight = engine::GameObject::Create("highlight", &root);
    auto& glow = highlight.AddComponent<engine::SpriteRenderer>("art/board/slot_highlight.svg",
                                                                engine::Vec2{size, size});
    glow.SetSortingLayer("Board");
    highlight.SetActive(false);
    slot.highlight = &highlight;
    root.AddComponent<engine::BoxCollider2D>().size = {size, size};
}

void Slot::SetPosition(int2 value) {
    _position = value;
    SetSide(value.y < Area_Y ? CharacterSide::Player : CharacterSide::Enemy);
}

void Slot::SetSide(CharacterSide value) {
    _side = value;
    if (value == CharacterSide::Player) allPlayerSlots.emplace_back(this);
    if (engine::SpriteRenderer* picture = model.get())
        picture->picture = value == CharacterSide::Player ? kPlayerPicture : kEnemyPicture;
}

void Slot::SetHighlight(bool shown) {
    if (engine::GameObject* glow = highlight.get()) glow->SetActive(shown);
}

void Slot::SetContent(MainCharacter* unit) {
    _content = unit;
    if (!unit) return;
    unit->gameObject().SetParent(&gameObject(), false);
    unit->transform().localPosition = kContentOffset;
    if (auto* old = dynamic_cast<Slot*>(unit->boardSlot.get()); old && old != this && old->content() == unit)
        old->_content.reset();
    unit->boardSlot = this;
    unit->SetSide(_side);
}

engine::Vec2 Slot::GetBounds() const {
    const engine::SpriteRenderer* picture = model.get();
    return picture ? picture->size : engine::Vec2{};
}
