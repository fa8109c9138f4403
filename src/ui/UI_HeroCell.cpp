#include "ui/UI_HeroCell.h"

#include <algorithm>
#include <string>

#include "battle/ScreenWidgets.h"
#include "core/SoundManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kCell{84, 104};
constexpr int kLastCardStar = 4;  // the card pictures go up to four stars

std::string Sprite(ItemID id, int index) {
    return std::string(SpriteManager::Instance().GetSprite(id, index).value_or(""));
}
void Show(const engine::Ref<GameObject>& object, bool shown) { ScreenWidgets::SetShown(object, shown); }
}  // namespace

GameObject& UI_HeroCell::BuildCell(GameObject& parent) {
    GameObject& cell = engine::UiFactory::CreateElement("UI_HeroCell", parent, {0.5f, 0.5f}, {0, 0}, kCell);
    auto& view = cell.AddComponent<UI_HeroCell>();
    engine::Image& back = cell.AddComponent<engine::Image>(Sprite(ItemID::HeroBg, 0));
    back.raycastTarget = true;
    view.bg = &back;
    view.btnSelect = &cell.AddComponent<engine::Button>();
    const Vec2 mid{0.5f, 0.5f};
    view.iconHero = &PopupFrame::Picture(cell, mid, {0, 8}, {68, 68}, "");
    view.khung = &PopupFrame::Picture(cell, mid, {0, 0}, kCell, Sprite(ItemID::HeroKhung, 0));
    view.khung->preserveAspect = false;
    for (int i = 0; i < kStars; ++i) {
        const float x = (static_cast<float>(i) - (kStars - 1) / 2.f) * 14;
        view.iconStar.emplace_back(
            &PopupFrame::Picture(cell, mid, {x, -40}, {14, 14}, Sprite(ItemID::Star, 0)).gameObject());
    }
    engine::Image& lock = PopupFrame::Picture(cell, mid, {0, 0}, kCell, "art/ui/panels/dim.svg");
    lock.preserveAspect = false;
    lock.color = engine::Color(0, 0, 0, 0.35f);
    view.objLock = &lock.gameObject();
    engine::Image& viewing =
        PopupFrame::Picture(cell, mid, {0, 0}, kCell + Vec2{6, 6}, "art/board/slot_highlight.svg");
    viewing.preserveAspect = false;
    view.objViewing = &viewing.gameObject();
    view.objUpgrade =
        &PopupFrame::Picture(cell, {1, 1}, {-10, -10}, {24, 24}, "art/ui/hud/notice_dot.svg").gameObject();
    view.grey = &cell.AddComponent<engine::GreyOut>();
    return cell;
}

void UI_HeroCell::SetData(ItemID _heroID, std::function<void(ItemID)> _OnSelected, bool _showLock,
                          bool _showUsing, bool _showUpgrade, ItemID showing) {
    heroID = _heroID;
    OnSelected = std::move(_OnSelected);
    showLock = _showLock, showUsing = _showUsing, showUpgrade = _showUpgrade;
    if (engine::Button* select = btnSelect.get()) {
        select->onClick.Clear();
        if (engine::Image* image = bg.get()) image->raycastTarget = static_cast<bool>(OnSelected);
        engine::Ref<UI_HeroCell> self(this);
        if (OnSelected)
            select->onClick.Add([self] {
                UI_HeroCell* cell = self.get();
                if (!cell || !cell->OnSelected) return;
                SoundManager::Play("BtnSelect");
                cell->OnSelected(cell->heroID);
            });
    }
    Refresh();
    ShowViewing(showing);
}

void UI_HeroCell::Refresh() {
    const UserHero* hero = User::Instance().GetHero(heroID);
    if (!hero) return;
    if (engine::GreyOut* g = grey.get()) g->SetGrey(false);  // the colours below are the card's own
    if (engine::Image* icon = iconHero.get()) icon->picture = RewardLayout::SpriteOf(heroID);
    const int star = std::clamp(hero->Star(), 0, kLastCardStar);
    for (int i = 0; i < kStars; ++i) Show(iconStar[static_cast<size_t>(i)], i <= star);
    if (engine::Image* back = bg.get()) back->picture = Sprite(ItemID::HeroBg, star);
    if (engine::Image* frame = khung.get()) frame->picture = Sprite(ItemID::HeroKhung, star);
    const bool something = hero->CanUpLevel() || hero->CanEvolve();
    Show(objUpgrade, hero->Level() + 1 <= 9 && showUpgrade && something);
    const bool locked = !hero->Unlocked();
    Show(objLock, showLock && locked);
    if (engine::GreyOut* g = grey.get()) g->SetGrey(showLock && locked);
}

void UI_HeroCell::ShowViewing(ItemID showing) { Show(objViewing, showUsing && showing == heroID); }
