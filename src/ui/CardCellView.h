#pragma once
// One unit tier on the card popup's melee or ranged tab: its name, its portrait playing its idle
// loop, its base hit points and damage. A tier the player has not met yet shows "锁定" for its name
// and the whole card grey.
#include "data/CharacterData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GreyOut.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HeroPictures.h"

class CardCellView : public engine::Component {
public:
    static constexpr const char* kLockedName = "锁定";

    engine::Ref<engine::Text> txtName, txtHP, txtDamage;
    engine::Ref<engine::GameObject> icon;  // the portrait's frame, masked to it
    engine::Ref<engine::GreyOut> grey;
    const CharacterData* data = nullptr;

    // Builds a cell under `parent` (sized by its owner, 150 x 200 canvas units laid out).
    static engine::GameObject& BuildCell(engine::GameObject& parent);
    void SetData(const CharacterData& unit);
    bool locked() const { return grey && grey->grey(); }
    bool WantsUpdate() const override { return false; }

private:
    HeroPictures pictures_;
};
