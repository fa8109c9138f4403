/*
 * Runs the roster: one hero shown in full above a scrolling grid of all of them. A tap on a cell
 * or a game event leads to SetShowingHero or straight to ShowHero, which fills the upper half and
 * ends in SetUpgradeType, where the buttons, price and evolution bar are worked out. The cells
 * read showingHero_ whenever they are bound, so a change of hero is followed by a Rebind. The
 * buttons act on the values SetUpgradeType stored; an unlock is paid for here, while levels and
 * evolutions are passed on to their own screens.
 */
#include "ui/PopupHero.h"

#include <algorithm>
#include <string>

#include "battle/ScreenWidgets.h"
#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "data/SpriteManager.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "profile/BuyManager.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/RewardLayout.h"
#include "ui/UI_HeroCell.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPanel{500, 720};
constexpr int kColumns = 5;

// The grid's cell index is the position in this list, so the count and the binding must both use
// it.
const std::vector<CharacterData>& Heroes() { return CharacterDataManager::Instance().meelesMergerOrder; }

template <typename R>
void Show(const R& widget, bool shown) {
    ScreenWidgets::SetShown(widget, shown);
}
}  // namespace

void PopupHero::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupHero>();
    popup.popupID = PopupID::PopupHero;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, kPanel, "hero.title");
    GameObject& body = *frame.body;
    const Vec2 mid{0.5f, 0.5f};

    // The chosen hero: its card with the portrait in its window, the rank badge on its corner.
    popup.heroTf = &HeroStats::Card(body, {-115, 170}, {200, 240});
    popup.iconRank = &PopupFrame::Picture(body, mid, {-196, 270}, {56, 56}, "");

    popup.txtName = &PopupFrame::Label(body, mid, {115, 270}, {220, 40}, "", 30);
    popup.stats = HeroStats::Build(body, {115, 220}, 220, true);
    popup.evolveProgress = &PopupFrame::Bar(body, mid, {130, 86}, {190, 24});
    // A child of the bar, so hiding the bar hides the count with it.
    popup.txtEvolve =
        &PopupFrame::Label(popup.evolveProgress->gameObject(), mid, {0, 1}, {170, 22}, "0/1", 20, false);
    PopupFrame::Picture(body, mid, {20, 86}, {34, 34}, RewardLayout::SpriteOf(ItemID::Evolve));

    AnimButton& upgrade = PopupFrame::HighlightButton(body, mid, {-115, 16}, "hero.level_up");
    popup.btnUpLevel = &upgrade;
    GameObject& price = engine::UiFactory::CreateElement("GoldRequire", body, mid, {-115, -36}, {160, 30});
    PopupFrame::Picture(price, mid, {-52, 0}, {28, 28}, RewardLayout::SpriteOf(ItemID::Gold));
    popup.txtGold = &PopupFrame::Label(price, mid, {14, 0}, {110, 28}, "0", 24);
    // The coin and the amount are both children of this element, so one call shows or hides the
    // whole price.
    popup.goldRequire = &price;
    popup.btnEvolve = &PopupFrame::HighlightButton(body, mid, {115, 16}, "hero.evolve", PopupFrame::kPurple);

    GameObject& list = engine::UiFactory::CreateElement("cellParent", body, mid, {0, -200}, {450, 236});
    list.AddComponent<engine::RectMask>();
    list.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};  // catches presses between cells
    auto& grid = list.AddComponent<engine::ScrollGrid>();
    grid.columns = kColumns;
    // Five cells fill the list's width: 5 x 84 + 4 x 4 between them + 2 x 6 at the edges = 448 of
    // 450. Changing the columns, size or spacing means doing this sum again.
    grid.cellSize = {84, 104};
    grid.spacing = {4, 8};
    grid.padding = 6;
    grid.makeCell = [](GameObject& parent) -> GameObject& { return UI_HeroCell::BuildCell(parent); };
    engine::Ref<PopupHero> self(&popup);
    // Runs each time a cell is bound, and takes the shown hero from the popup at that moment,
    // which is how Rebind moves the mark. An index past the end of the roster leaves the cell as
    // it is.
    grid.bindCell = [self](GameObject& cell, int index) {
        PopupHero* roster = self.get();
        auto* view = cell.GetComponent<UI_HeroCell>();
        if (!roster || !view || index >= static_cast<int>(Heroes().size())) return;
        view->SetData(
            Heroes()[static_cast<size_t>(index)].id,
            [self](ItemID id) {
                if (PopupHero* r = self.get()) r->OnSelected(id);
            },
            true, true, true, roster->showingHero());
    };
    popup.cellParent = &grid;
}

// Looked up on each call instead of being kept, and null when the shown id has no record, so
// callers test it.
const UserHero* PopupHero::Record() const { return User::Instance().GetHero(showingHero_); }

void PopupHero::OnShow() {
    Popup::OnShow();
    ShowAllHeros();
    // The hero in use, when it is one of the roster's (a ranged tier in use is not).
    const ItemID using_ = User::Instance().UsingHero();
    const bool listed =
        std::any_of(Heroes().begin(), Heroes().end(), [using_](const auto& h) { return h.id == using_; });
    // Forgets the hero of the last visit. Without this, SetShowingHero would return early when the
    // same hero comes up again, and the level, price and portrait would stay as they were then.
    showingHero_ = ItemID::None;
    // A hero in use that is not on the roster gives way to the first one listed; an empty roster
    // shows none.
    SetShowingHero(listed ? using_ : (Heroes().empty() ? ItemID::None : Heroes().front().id));
    engine::Ref<PopupHero> self(this);
    // Both buttons share one handler shape: the Ref is tested at the press, then the given member
    // function is called.
    auto wire = [&](const engine::Ref<AnimButton>& button, void (PopupHero::*action)()) {
        ScreenWidgets::Wire(engine::Ref<engine::Button>(button.get()), [self, action] {
            if (PopupHero* r = self.get()) (r->*action)();
        });
    };
    wire(btnUpLevel, &PopupHero::OnUpgrade);
    wire(btnEvolve, &PopupHero::OnEvolve);
    Listen(true);
}

void PopupHero::OnDisable() {
    // Without this, events would go on calling a popup that is no longer enabled.
    Listen(false);
    Popup::OnDisable();
}

// Removes first, even when switching on, so showing the popup twice without a disable between does
// not subscribe it twice. It therefore also removes listeners that were never added, as on the
// first opening. An event added below needs its Remove above.
void PopupHero::Listen(bool on) {
    GameEvent::OnUnlockHero.Remove(this, &PopupHero::OnUnlock);
    GameEvent::OnUpLevelHero.Remove(this, &PopupHero::OnHeroEvent);
    GameEvent::OnUpStarHero.Remove(this, &PopupHero::OnHeroEvent);
    GameEvent::OnChangeUsingHero.Remove(this, &PopupHero::OnSelected);
    GameEvent::OnItemChanged.Remove(this, &PopupHero::OnCounter);
    if (!on) return;
    GameEvent::OnUnlockHero.Add(this, &PopupHero::OnUnlock);
    GameEvent::OnUpLevelHero.Add(this, &PopupHero::OnHeroEvent);
    GameEvent::OnUpStarHero.Add(this, &PopupHero::OnHeroEvent);
    GameEvent::OnChangeUsingHero.Add(this, &PopupHero::OnSelected);
    GameEvent::OnItemChanged.Add(this, &PopupHero::OnCounter);
}

void PopupHero::ShowAllHeros() {
    if (engine::ScrollGrid* grid = cellParent.get()) {
        grid->SetCount(0);  // every cell back to the pool
        grid->SetCount(static_cast<int>(Heroes().size()));
    }
}

void PopupHero::SetShowingHero(ItemID value) {
    if (value == showingHero_) return;
    // ShowHero is what sets showingHero_, so it has to run before the Rebind below, whose cells
    // compare themselves with it.
    ShowHero(value);
    GameEvent::OnChangeShowingHero.Invoke(value);
    if (engine::ScrollGrid* grid = cellParent.get()) grid->Rebind();  // the cells' mark of the shown one
}

void PopupHero::OnSelected(ItemID heroID) {
    // The clone at star 0, level 1 and cap 1 is thrown away; asking for it only tests that the id
    // has character data, so an id without any leaves the present hero on screen.
    if (heroID != showingHero_ && CharacterDataManager::Instance().GetHeroClone(heroID, 0, 1, 1))
        SetShowingHero(heroID);
}

void PopupHero::OnHeroEvent(ItemID heroID) {
    // Calls ShowHero directly, because SetShowingHero does nothing for the hero already shown, and
    // that is the one whose figures have changed.
    if (heroID == showingHero_) ShowHero(heroID);
    if (engine::ScrollGrid* grid = cellParent.get()) grid->Rebind();
}

void PopupHero::OnUnlock(ItemID heroID) {
    if (ItemType::IsHero(heroID))
        SetShowingHero(heroID);
    else
        ShowHero(showingHero_);
    if (engine::ScrollGrid* grid = cellParent.get()) grid->Rebind();
}

// Which item changed does not matter: gold alters what can be afforded and a hero's own count
// fills its bar, so the buttons are worked out again on any change. The portrait and the figures
// are left alone.
void PopupHero::OnCounter(ItemID, int) {
    if (const UserHero* hero = Record()) SetUpgradeType(hero->UpgradeType());
    if (engine::ScrollGrid* grid = cellParent.get()) grid->Rebind();
}

// Returns before changing anything if the hero has no record or no data, so the hero shown before
// stays complete instead of being half replaced.
void PopupHero::ShowHero(ItemID heroID) {
    const UserHero* hero = User::Instance().GetHero(heroID);
    const CharacterDataManager& units = CharacterDataManager::Instance();
    const std::optional<CharacterData> data =
        hero ? units.GetHeroClone(heroID, hero->Star(), hero->Level(), hero->CurMaxLevel()) : std::nullopt;
    if (!hero || !data) return;
    std::optional<CharacterData> next;
    // Next-level figures exist only under the cap: level 9 of 10 is compared with level 10, while
    // level 10 of 10 leaves next empty and the figures stand alone.
    if (hero->Level() + 1 <= hero->CurMaxLevel())
        next = units.GetHeroClone(heroID, hero->Star(), hero->Level() + 1, hero->CurMaxLevel());
    // Set before SetUpgradeType is called below, since that finds the record and the data through
    // showingHero_.
    showingHero_ = heroID;
    if (GameObject* window = heroTf.get()) {
        const CharacterData* config = units.Get(heroID);
        const std::int32_t skin =
            config ? config->uiSpineData.PlayerSkin(hero->UpStarCount(), Korvel::Core::SceneState::theme) : 0;
        // The skin follows the number of evolutions and the theme, while the badge below follows
        // the star.
        spawnedHeros_.Show(heroID, AnimID::UI, *window, HeroPictures::Variant::Tenth, skin);
    }
    const int star = std::clamp(hero->Star(), 0, 4);
    if (engine::Image* rank = iconRank.get())
        rank->picture = std::string(SpriteManager::Instance().GetSprite(ItemID::Star, star).value_or(""));
    HeroStats::ShowName(txtName, heroID);
    stats.Show(*data, next ? &*next : nullptr);
    stats.ShowLevel(hero->Level(), hero->CurMaxLevel());
    upgradeType_ = ::UpgradeType::None;
    SetUpgradeType(hero->UpgradeType());
}

// Turns the hero's next step into what the buttons show and do. The value is stored first because
// OnUpgrade chooses its action by it, and the prices worked out here are the ones the buttons
// later use, so this has to run again whenever the record or the player's items change.
void PopupHero::SetUpgradeType(::UpgradeType value) {
    upgradeType_ = value;
    const UserHero* hero = Record();
    const CharacterData* data = CharacterDataManager::Instance().Get(showingHero_);
    if (!hero || !data) return;
    // Reset first, so a hero that is to evolve or has no step left does not keep the price of the
    // one before it.
    goldRequire_ = 0;
    if (value == ::UpgradeType::Level)
        goldRequire_ = data->GetUpgradeRequire(hero->Level() + 1, ::UpgradeType::Level)[ItemID::Gold];
    else if (value == ::UpgradeType::Unlock)
        goldRequire_ = data->GetUpgradeRequire(1, ::UpgradeType::Unlock)[ItemID::Gold];
    Show(btnUpLevel, value != ::UpgradeType::None);
    if (AnimButton* button = btnUpLevel.get()) {
        // For an unlock, gold equal to the price is enough to light the button; in the other cases
        // the record decides.
        button->SetHighlight(value == ::UpgradeType::Unlock ? User::Instance()[ItemID::Gold] >= goldRequire_
                                                            : hero->CanUpLevel());
        const char* label = value == ::UpgradeType::Unlock   ? "hero.unlock"
                            : value == ::UpgradeType::Evolve ? "hero.evolve"
                                                             : "hero.level_up";
        if (engine::Text* text = PopupFrame::ButtonLabel(*button)) text->SetKey(label);
    }
    // The price shows on the roster only for the unlock, which is paid here; a level is paid on
    // the level-up screen, which shows its own.
    Show(goldRequire, value == ::UpgradeType::Unlock);
    if (engine::Text* gold = txtGold.get()) gold->text = NumberUtils::ToKMB(goldRequire_);
    // Looked up at the level cap and not at the present level: a hero at level 4 of 10 reads the
    // entry for 10, so the bar shows the coming evolution well before it is due. A locked hero
    // gets an empty requirement.
    evolveRequire_ = value == ::UpgradeType::Unlock
                         ? UpgradeRequire()
                         : data->GetUpgradeRequire(hero->CurMaxLevel(), ::UpgradeType::Evolve);
    // The count needed is held under ItemID::Ads. Without that entry 0 is passed on, which hides
    // the bar and the evolve button.
    SetEvolveLevelRequire(evolveRequire_.Has(ItemID::Ads) ? evolveRequire_[ItemID::Ads] : 0);
}

void PopupHero::SetEvolveLevelRequire(std::int32_t n) {
    evolveLevelRequire_ = n;
    const UserHero* hero = Record();
    // The test for n > 0 keeps the division below from dividing by zero.
    if (n > 0 && hero) {
        const std::int32_t have = User::Instance()[showingHero_];
        // The player's count of the shown hero's own item is measured against n: 3 of 4 gives 0.75
        // and the text "3/4". Without the cast this would be a whole-number division and give 0.
        if (engine::Slider* bar = evolveProgress.get()) bar->SetValue(static_cast<float>(have) / n);
        if (engine::Text* text = txtEvolve.get()) text->text = std::to_string(have) + "/" + std::to_string(n);
    }
    Show(evolveProgress, n != 0);
    Show(btnEvolve, n != 0);
    if (AnimButton* button = btnEvolve.get()) button->SetHighlight(hero && hero->CanEvolve());
}

void PopupHero::OnUpgrade() {
    SoundManager::Play("BtnClick");
    // One button does three jobs, chosen by the step SetUpgradeType last stored, so it acts on
    // what its label says.
    switch (upgradeType_) {
        case ::UpgradeType::Unlock:
            return OnDoUpLevel();
        case ::UpgradeType::Evolve:
            return OnEvolve();
        case ::UpgradeType::Level: {
            // Copied, so the setup function does not depend on this popup or on which hero it
            // shows by then.
            const ItemID id = showingHero_;
            Korvel::Core::PopupManager::Instance()->OpenPopup<PopupUpLevelHero>(
                PopupID::PopupUpLevelHero, [id](PopupUpLevelHero& screen) { screen.SetData(id); });
            return;
        }
        case ::UpgradeType::None:
            return;
    }
}

// Pays only for an unlock, whatever its name suggests; any other step returns at once, as does a
// popup that is already closing.
void PopupHero::OnDoUpLevel() {
    if (upgradeType_ != ::UpgradeType::Unlock || isClosing) return;
    engine::Ref<PopupHero> self(this);
    // The hero is fixed at the press: the answer to the purchase may come after another one has
    // been chosen.
    const ItemID id = showingHero_;
    BuyManager::Instance().Buy(
        {{ItemID::Gold, static_cast<float>(goldRequire_)}}, {},
        [self, id](bool ok) {
            // Unlocked only if the hero paid for is still locked: a second answer pays nothing twice.
            const UserHero* hero = User::Instance().GetHero(id);
            if (!ok || !hero || hero->UpgradeType() != ::UpgradeType::Unlock) return;
            SoundManager::Play("UnlockHero");
            // Has to come before the result screen opens, because that screen fills itself from
            // the hero's record.
            User::Instance().UnlockHero(id);
            Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvovleDone>(
                PopupID::PopupEvovleDone,
                [id](PopupEvovleDone& done) { done.SetData(id, PopupEvovleDone::kNewHero); });
        },
        AdLocation::GoldUpLevelHero);
}

// Makes no check of its own: the screen it opens decides whether the hero can evolve, so this also
// works below the cap, as a preview. The id and the requirement are copied, so later changes on
// the roster do not reach that screen.
void PopupHero::OnEvolve() {
    SoundManager::Play("BtnClick");
    const ItemID id = showingHero_;
    const UpgradeRequire require = evolveRequire_;
    Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvolve>(
        PopupID::PopupEvolve, [id, require](PopupEvolve& screen) { screen.SetData(id, require); });
}
