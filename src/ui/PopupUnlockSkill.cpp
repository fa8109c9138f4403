/*
 * Lays out the card once in BuildTemplate, with picture, name and power left empty, and fills all
 * three in OnShow from the profile's skill in use. The opener therefore passes no data, but the
 * new skill must already be selected when the popup is shown.
 */
#include "ui/PopupUnlockSkill.h"

#include <string>

#include "core/SoundManager.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"

void PopupUnlockSkill::BuildTemplate(engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupUnlockSkill>();
    popup.popupID = PopupID::PopupUnlockSkill;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {440, 480}, "unlock_skill.title", false);
    engine::GameObject& body = *frame.body;
    const engine::Vec2 mid{0.5f, 0.5f};
    PopupFrame::Picture(body, mid, {0, 70}, {260, 260}, RewardLayout::kWarmRays);
    popup.iconSkill = &PopupFrame::Picture(body, mid, {0, 70}, {150, 150}, "");
    popup.txtName = &PopupFrame::Label(body, mid, {0, -50}, {380, 40}, "", 28);
    popup.txtDmg = &PopupFrame::Label(body, mid, {0, -100}, {300, 50}, "", 40);
    popup.btnCool =
        &PopupFrame::WideButton(body, mid, {0, -178}, "unlock_skill.cool", PopupFrame::kGreen, {210, 80});
    // The same button fills the base popup's closing field, so no click handler is added here.
    popup.btnClose = popup.btnCool;
}

void PopupUnlockSkill::OnShow() {
    Popup::OnShow();
    SoundManager::Play("NewHero");
    id = User::Instance().UsingSkill();
    if (engine::Image* icon = iconSkill.get())
        icon->picture = RewardLayout::SpriteOf(id);  // one picture in every theme
    // A skill without a row gives null; both texts are then emptied, so nothing stays from an
    // earlier showing.
    const SkillInfo* row = SkillTable::Find(id);
    if (engine::Text* dmg = txtDmg.get()) dmg->text = row ? std::string(row->basePower) : std::string();
    if (engine::Text* name = txtName.get()) name->text = row ? std::string(row->title) : std::string();
}
