#pragma once
// One cell of the 5 x 6 board, a pooled Item made from the template of ItemID::Slot_0. Its grid
// position decides its side (rows below Area_Y are the player's); every player slot is listed in
// allPlayerSlots in creation order. The model's picture gives the cell its size and its collider
// sits on the "Slot" physics layer, where pointer presses find it.
//
// A slot holds at most one unit (content). Placing a unit makes it the slot's child, takes it off the
// slot it stood on and hands it this slot's side with that side's physics layer, so a unit's side is
// always the side of the slot it stands on.
#include <vector>

#include "battle/BoardGeometry.h"
#include "core/ContentRef.h"
#include "core/Item.h"
#include "data/CharacterSide.h"
#include "engine/core/GameObject.h"
#include "engine/core/SessionReset.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/int2.h"
#include "units/MainCharacter.h"

class Slot : public Taviron::Item {
public:
    static constexpr int Area_Y = BoardGeometry::kPlayerRows;
    static inline std::vector<engine::Ref<Slot>> allPlayerSlots;
    static inline const engine::SessionReset resets_{allPlayerSlots};

    engine::Ref<engine::SpriteRenderer> model;
    engine::Ref<engine::GameObject> highlight;

    // The slot template: model, highlight and collider on the Slot layer.
    static void BuildTemplate(engine::GameObject& root);
    static void InitAll() { allPlayerSlots.clear(); }

    int2 position() const { return _position; }
    // Also sets the side.
    void SetPosition(int2 value);
    CharacterSide side() const { return _side; }
    void SetSide(CharacterSide value);
    void SetHighlight(bool shown);
    engine::Vec2 GetBounds() const;

    // The unit standing here, or none (also once it has been killed).
    MainCharacter* content() const { return _content.get(); }
    // None only empties the slot; the unit it held is left as it is.
    void SetContent(MainCharacter* unit);
    // Where a unit stands relative to its slot.
    static constexpr engine::Vec3 kContentOffset{0, -0.2f, 0};

private:
    // A unit killed and back in its pool no longer stands anywhere.
    Vestrel::GameCore::ContentRef<MainCharacter> _content;
    int2 _position;
    CharacterSide _side = CharacterSide::Enemy;
};
