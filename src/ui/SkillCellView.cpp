/*
 * Shows one skill and carries out its unlocking, upgrading and selection. BuildCell creates the
 * parts; SetData then binds them to a skill, wires the buttons and subscribes to item changes.
 * RefreshProgress and RefreshTexts redraw from the UserSkill record, looked up afresh by each of
 * them, and the rules for unlocking and upgrading are asked of SkillUpgrade. RefreshProgress is
 * more than a redraw: when the skill is ready it goes on to OnUnlock, which unlocks it and opens a
 * popup.
 */
#include "ui/SkillCellView.h"

#include <string>

#include "core/GameEvent.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/UiFactory.h"
#include "profile/BuyManager.h"
#include "profile/SkillTable.h"
#include "profile/SkillUpgrade.h"
#include "profile/User.h"
#include "profile/UserSkill.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

namespace {
// For a Ref to a GameObject this overload is preferred to the template below, which switches the
// object a component sits on. Both ignore an empty Ref.
void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}
template <typename C>
void Show(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}
void VideoFailed() { PopupDoor::NoticeOf(RewardLayout::kVideoNoticeTitle, RewardLayout::kVideoNoticeText); }
}  // namespace

// Callers test the result for null and leave the cell as it is when there is no record.
UserSkill* SkillCellView::Record() const { return User::Instance().GetSkill(skillID); }

void SkillCellView::SetData(ItemID skill, ItemID iconHeroID) {
    skillID = skill;
    engine::Ref<SkillCellView> self(this);
    // The handler copies self and action, so it outlives this local lambda. Clearing first keeps
    // one handler per button when SetData is called again.
    auto wire = [&](const engine::Ref<engine::Button>& button, void (SkillCellView::*action)()) {
        if (engine::Button* b = button.get()) {
            b->onClick.Clear();
            b->onClick.Add([self, action] {
                if (SkillCellView* cell = self.get()) (cell->*action)();
            });
        }
    };
    wire(btnAds, &SkillCellView::OnAds);
    wire(btnUpgrade, &SkillCellView::OnUpgrade);
    wire(btnSelectSkill, &SkillCellView::OnSelectSkill);
    // Removed before it is added, so binding the cell again leaves a single subscription.
    GameEvent::OnItemChanged.Remove(this, &SkillCellView::OnItemChanged);
    GameEvent::OnItemChanged.Add(this, &SkillCellView::OnItemChanged);
    const SpriteManager& sprites = SpriteManager::Instance();
    if (engine::Image* hero = iconHero.get())
        hero->picture = std::string(sprites.GetSpriteTheme(iconHeroID).value_or(""));
    if (engine::Image* icon = iconSprite.get()) {
        icon->picture = RewardLayout::SpriteOf(skill);  // one picture in every theme
        icon->fillAmount = 1;
    }
    const SkillInfo* row = SkillTable::Find(skill);
    SetText(skillNameTxt, row ? std::string(row->title) : std::string());
    // Progress goes first because it may unlock the skill; the texts then read the record as it
    // stands afterwards.
    RefreshProgress();
    RefreshTexts();
}

bool SkillCellView::Watchable() const { return SkillUpgrade::Watchable(skillID); }

void SkillCellView::RefreshProgress() {
    UserSkill* record = Record();
    if (!record) return;
    const std::int32_t need = record->LevelToUnlock(), ads = record->AdsToUnlock();
    const std::int32_t watched = record->AdsWatched();
    // A skill that needs no videos gets a full bar, which also avoids dividing by zero. One video
    // of four fills a quarter.
    if (engine::Image* bar = progressBar.get())
        bar->fillAmount = ads > 0 ? static_cast<float>(watched) / ads : 1;
    SetText(progressText, std::to_string(watched) + "/" + std::to_string(ads));
    // Three cases follow: unlocked, locked but open to videos, and locked until a level. The bar
    // goes with watchable, and the level text shows only in the last case.
    const bool locked = !record->Unlocked(), watchable = Watchable();
    Show(progressBarParent, watchable);
    Show(selectedIcon, !locked);
    SetText(lockText, "解锁于关卡 " + std::to_string(need));
    Show(lockText, locked && !watchable);
    Show(btnAds, watchable && User::Instance()[ItemID::AdsSkillWatched] < ads);
    const bool upgradable = !locked && record->CurrentLevel() < UserSkill::MaxSkillLevel;
    Show(btnUpgrade, upgradable);
    Show(txtPlusPower, upgradable);
    Show(skillDmgTxt, upgradable);
    // txtPower and skillDmgTxt hold the same number. The second stands beside the "+" gain while
    // an upgrade is possible, the first stands alone otherwise.
    Show(txtPower, !upgradable);
    // Off for a locked skill and for the one already in use.
    if (engine::Button* select = btnSelectSkill.get())
        select->interactable = !locked && User::Instance().UsingSkill() != skillID;
    // Has to stay last: locked and watchable were read before the unlock, so the lines above would
    // undo what OnUnlock shows and hides.
    if (SkillUpgrade::ReadyToUnlock(skillID)) OnUnlock();
}

void SkillCellView::RefreshTexts() {
    const UserSkill* record = Record();
    if (!record) return;
    const std::int32_t level = record->CurrentLevel(), price = record->GoldUpgrade();
    SetText(txtLevel, "Level " + std::to_string(level));
    SetText(txtGoldUpgrade, NumberUtils::ToKMB(price));
    SetText(skillDmgTxt, std::to_string(record->GetSkillPower()));
    SetText(txtPower, std::to_string(record->GetSkillPower()));
    SetText(txtPlusPower, " +" + std::to_string(record->GetUpgradePower()));
    const bool maxed = level >= UserSkill::MaxSkillLevel;
    Show(maxLevelText, maxed);
    // Gold equal to the price is enough: at a price of 500, 500 gold shows the price and 499 shows
    // the video label.
    const bool short_ = User::Instance()[ItemID::Gold] < price;
    Show(textAds, short_);
    Show(txtGoldUpgrade, !short_);
    // The same switch as in RefreshProgress, needed here because an upgrade refreshes the texts
    // alone and may just have reached the top level. Change both together.
    const bool upgradable = record->Unlocked() && !maxed;
    Show(btnUpgrade, upgradable);
    Show(txtPlusPower, upgradable);
    Show(skillDmgTxt, upgradable);
    Show(txtPower, !upgradable);
}

void SkillCellView::OnAds() {
    if (!Watchable()) return;
    engine::Ref<SkillCellView> self(this);
    // Copied because the cell may be bound to another skill while the video plays; the callback
    // redraws only if the skill still matches.
    const ItemID skill = skillID;
    SkillUpgrade::WatchForUnlock(skill, [self, skill](bool ok) {
        // Depends on nothing in the cell, so the notice appears even after the cell is gone.
        if (!ok) return VideoFailed();
        if (SkillCellView* cell = self.get(); cell && cell->skillID == skill) cell->RefreshProgress();
    });
}

void SkillCellView::OnUnlock() {
    // The record must be unlocked before RefreshTexts below, which otherwise would hide the
    // upgrade button again.
    SkillUpgrade::Unlock(skillID);
    // RefreshTexts doesn't touch the video button or the bar, so they are hidden here.
    Show(btnAds, false);
    Show(progressBarParent, false);
    Show(btnUpgrade, true);
    RefreshTexts();
    GameEvent::OnCardNotice.Invoke();
    PopupDoor::Open(PopupID::PopupUnlockSkill);
}

void SkillCellView::OnUpgrade() {
    // At the top level there is nothing left to buy: no gold or video is taken for it.
    if (!SkillUpgrade::Upgradable(skillID)) return;
    engine::Ref<SkillCellView> self(this);
    const ItemID skill = skillID;
    // Asked before the upgrade and kept for the callback, since the upgrade may change the state
    // the answer rests on. A failed upgrade by gold shows no video notice.
    const bool video = SkillUpgrade::ByVideo(skill);
    SkillUpgrade::Upgrade(skill, [self, skill, video](bool ok) {
        if (!ok && video) return VideoFailed();
        if (SkillCellView* cell = self.get(); cell && cell->skillID == skill) cell->RefreshTexts();
    });
}

void SkillCellView::OnSelectSkill() {
    const UserSkill* record = Record();
    // Tested here as well as through the button's state, so a locked skill can't become the one in
    // use.
    if (!record || !record->Unlocked()) return;
    User::Instance().SetUsingSkill(skillID);
    // Switches the select button off, as this skill is now the one in use.
    RefreshProgress();
}

// The subscription holds a plain pointer to this cell, so it must end before the cell does.
void SkillCellView::OnDestroy() { GameEvent::OnItemChanged.Remove(this, &SkillCellView::OnItemChanged); }

// The texts set here are placeholders until SetData is called, and several parts share a place
// because the refresh methods show one of them at a time.
GameObject& SkillCellView::BuildCell(GameObject& parent) {
    GameObject& cell = PopupFrame::Cell(parent, "SkillCellView", {460, 200});
    auto& view = cell.AddComponent<SkillCellView>();
    const Vec2 mid{0.5f, 0.5f};

    // The picture is the select button; the badge shows an owned skill.
    engine::Image& icon = PopupFrame::Picture(cell, mid, {-160, 28}, {110, 110}, "");
    // Filled, so that the fillAmount set in SetData applies.
    icon.type = engine::Image::Type::Filled;
    // The picture has to receive the pointer for the button added to it to be pressed.
    icon.raycastTarget = true;
    view.iconSprite = &icon;
    view.btnSelectSkill = &icon.gameObject().AddComponent<engine::Button>();
    view.iconHero = &PopupFrame::Picture(cell, mid, {-112, -22}, {54, 54}, "");
    engine::Text& owned = PopupFrame::Label(cell, mid, {-160, 86}, {130, 26}, "OWNED", 20, false);
    owned.color = engine::Color::Hex(0x7CFC6A);
    view.selectedIcon = &owned.gameObject();
    view.txtLevel = &PopupFrame::Label(cell, mid, {-160, -70}, {150, 30}, "Level 1", 24);

    view.skillNameTxt = &PopupFrame::Label(cell, mid, {60, 64}, {300, 40}, "", 26);
    // Right-aligned, with the gain left-aligned next to it: both boxes end at x = 110, so the two
    // numbers read as one line.
    engine::Text& power = PopupFrame::Label(cell, mid, {20, 20}, {180, 36}, "", 28);
    power.alignment = engine::Text::Align::Right;
    view.skillDmgTxt = &power;
    engine::Text& plus = PopupFrame::Label(cell, mid, {160, 20}, {100, 36}, "", 26);
    plus.alignment = engine::Text::Align::Left;
    plus.color = engine::Color::Hex(0x2E9E3A);
    view.txtPlusPower = &plus;
    view.txtPower = &PopupFrame::Label(cell, mid, {60, 20}, {300, 36}, "", 28);

    engine::Button& upgrade = PopupFrame::WideButton(cell, mid, {60, -52}, "", PopupFrame::kGreen, {220, 72});
    view.btnUpgrade = &upgrade;
    engine::Text& price = PopupFrame::Label(upgrade.gameObject(), mid, {22, 3}, {140, 38}, "", 30, false);
    view.txtGoldUpgrade = &price;
    PopupFrame::Picture(upgrade.gameObject(), mid, {-68, 3}, {40, 40}, RewardLayout::SpriteOf(ItemID::Gold));
    // Lies on the same spot as the price; RefreshTexts shows one or the other.
    engine::Text& video =
        PopupFrame::Label(upgrade.gameObject(), mid, {22, 3}, {140, 38}, "+10 Lv", 30, false);
    view.textAds = &video.gameObject();
    // A child of the label, so the video mark appears and disappears with it.
    PopupFrame::Picture(video.gameObject(), {0, 0.5f}, {-44, 0}, {40, 40},
                        RewardLayout::SpriteOf(ItemID::Ads));
    // Takes the upgrade button's place, which is hidden at the top level.
    engine::Text& max = PopupFrame::Label(cell, mid, {60, -52}, {260, 44}, "MAX LEVEL", 32);
    view.maxLevelText = &max.gameObject();

    // The bar and its count hang under this object, so showing or hiding it covers them all.
    GameObject& progress = engine::UiFactory::CreateElement("Progress", cell, mid, {60, -14}, {260, 30});
    progress.AddComponent<engine::Image>("art/ui/bar_back.svg").raycastTarget = false;
    engine::Image& fill = PopupFrame::Picture(progress, mid, {0, 0}, {252, 22}, "art/ui/bar_fill.svg");
    // The fill must stretch to the full 252 x 22 whatever the picture's own proportions.
    fill.preserveAspect = false;
    fill.type = engine::Image::Type::Filled;
    view.progressBar = &fill;
    view.progressText = &PopupFrame::Label(progress, mid, {0, 1}, {200, 24}, "0/1", 20, false);
    view.progressBarParent = &progress;
    engine::Button& ads =
        PopupFrame::WideButton(cell, mid, {60, -64}, "card.unlock", PopupFrame::kPurple, {220, 64});
    PopupFrame::Picture(ads.gameObject(), {0, 0.5f}, {30, 4}, {36, 36}, RewardLayout::SpriteOf(ItemID::Ads));
    view.btnAds = &ads;
    // Overlaps the video button's area, but the two don't meet: this text needs a skill that is
    // not watchable, the button one that is.
    engine::Text& lock = PopupFrame::Label(cell, mid, {60, -40}, {300, 40}, "", 26);
    view.lockText = &lock;
    return cell;
}
