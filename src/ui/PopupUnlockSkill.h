#pragma once
// The celebration of a battle skill just unlocked on the card popup: the skill in use (the one
// the unlock selected), its picture and its power. "Cool" closes it, as does the back key.
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupUnlockSkill : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Image> iconSkill;
    engine::Ref<engine::Text> txtDmg, txtName;
    engine::Ref<engine::Button> btnCool;
    ItemID id = ItemID::None;

    static void BuildTemplate(engine::GameObject& root);
    void OnShow() override;
};
