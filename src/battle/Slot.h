#pragma once
// One cell of the 5 x 6 board, a pooled Item made from the template of ItemID::Slot_0. Its grid
// position decides its side (rows below Area_Y are the player's); every player slot is listed in
// allPlayerSlots in creation order. The model's picture gives the cell its size and its collider
// sits on the "Slot" physics layer, where pointer presses find it.
#include <vector>

#include "core/Item.h"
#include "data/CharacterSide.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/int2.h"

class Slot : public Taviron::Item {
public:
    static constexpr int Area_Y = 3;
    static inline std::vector<engine::Ref<Slot>> allPlayerSlots;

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

private:
    int2 _position;
    CharacterSide _side = CharacterSide::Enemy;
};
