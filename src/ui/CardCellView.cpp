/*
 * Lays out a card once and refills it on each SetData call from the unit's data and the player's
 * hero of the same id. The locked state changes only the name and the grey: hit points, damage and
 * portrait are filled in either way.
 */
#include "ui/CardCellView.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;

GameObject& CardCellView::BuildCell(GameObject& parent) {
    GameObject& cell = PopupFrame::Cell(parent, "CardCellView", {140, 190});
    auto& view = cell.AddComponent<CardCellView>();
    const engine::Vec2 mid{0.5f, 0.5f};
    view.txtName = &PopupFrame::Label(cell, mid, {0, 74}, {126, 28}, "", 22);
    GameObject& frame = engine::UiFactory::CreateElement("Portrait", cell, mid, {0, 14}, {118, 92});
    frame.AddComponent<engine::RectMask>();
    view.icon = &frame;
    auto stat = [&](float y, ItemID kind) -> engine::Text& {
        PopupFrame::Picture(cell, mid, {-46, y}, {28, 28}, RewardLayout::SpriteOf(kind));
        engine::Text& value = PopupFrame::Label(cell, mid, {14, y}, {84, 28}, "0", 24);
        value.alignment = engine::Text::Align::Left;
        return value;
    };
    view.txtHP = &stat(-46, ItemID::HP);
    view.txtDamage = &stat(-72, ItemID::Damage);
    view.grey = &cell.AddComponent<engine::GreyOut>();
    return cell;
}

void CardCellView::SetData(const CharacterData& unit) {
    // Only the address is kept, so the unit must outlive its use through data.
    data = &unit;
    const UserHero* hero = User::Instance().GetHero(unit.id);
    // A hero missing from the profile counts as locked, like one not unlocked yet.
    const bool unlocked = hero && hero->Unlocked();
    if (engine::GreyOut* g = grey.get()) g->SetGrey(false);  // the colours below are the card's own
    if (engine::Text* name = txtName.get()) name->text = unlocked ? unit.characterName : kLockedName;
    if (engine::Text* hp = txtHP.get()) hp->text = NumberUtils::ToKMB(unit.baseHP);
    if (engine::Text* dmg = txtDamage.get()) dmg->text = NumberUtils::ToKMB(unit.baseAtk);
    if (GameObject* frame = icon.get())
        pictures_.Show(unit.id, AnimID::Idle, *frame, HeroPictures::Variant::Random);
    // Last, so the grey is set with the name, figures and portrait already in place.
    if (engine::GreyOut* g = grey.get()) g->SetGrey(!unlocked);
}
