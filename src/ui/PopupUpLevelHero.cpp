/*
 * Shows one hero's figures and turns a press of its button into a purchase or into the evolve
 * screen. SetData is the way in: it draws the hero and subscribes to the item and hero events, and
 * those events run ShowHero again, which reads everything anew from the profile. ShowHero ends in
 * SetUpgradeType, which settles the mode, the gold price and the evolve requirement that OnUpLevel
 * reads at the press. OnDisable drops the subscriptions.
 */
#include "ui/PopupUpLevelHero.h"

#include <algorithm>
#include <string>

#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiFactory.h"
#include "profile/BuyManager.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPanel{500, 640};

// A sprite the manager does not have becomes an empty path.
std::string Sprite(ItemID id, int index) {
    return std::string(SpriteManager::Instance().GetSprite(id, index).value_or(""));
}
}  // namespace

void PopupUpLevelHero::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupUpLevelHero>();
    popup.popupID = PopupID::PopupUpLevelHero;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, kPanel, "hero.level_title");
    GameObject& body = *frame.body;
    const Vec2 mid{0.5f, 0.5f};

    // Card fills popup.bg through its last argument, and the frame and icon are hung on that
    // object just below, so this call has to come first.
    GameObject& window = HeroStats::Card(body, {-120, 136}, {180, 216}, &popup.bg);
    popup.heroTf = &window;
    GameObject& card = popup.bg->gameObject();
    engine::Image& frameArt =
        PopupFrame::Picture(card, mid, {0, 0}, {180, 216}, Sprite(ItemID::HeroKhung, 0));
    frameArt.preserveAspect = false;
    popup.khung = &frameArt;
    popup.icon = &PopupFrame::Picture(card, mid, {-66, -84}, {48, 48}, "");

    popup.txtName = &PopupFrame::Label(body, mid, {110, 212}, {220, 40}, "", 30);
    popup.stats = HeroStats::Build(body, {110, 162}, 220, true);
    // The lines sit 50 apart, at y -10, -60 and -110.
    for (int i = 0; i < kLines; ++i)
        popup.unlockLevels.emplace_back(&UI_UnlockLevel::Build(body, {0, -10.f - 50 * i}, {460, 44}));

    GameObject& price = engine::UiFactory::CreateElement("GoldRequire", body, mid, {0, -168}, {180, 34});
    PopupFrame::Picture(price, mid, {-60, 0}, {32, 32}, RewardLayout::SpriteOf(ItemID::Gold));
    popup.txtGold = &PopupFrame::Label(price, mid, {16, 0}, {130, 32}, "0", 28);
    // Points to the whole group, so the coin picture and the number hide together.
    popup.goldRequire = &price;
    popup.btnUpLevel = &PopupFrame::HighlightButton(body, mid, {0, -228}, "hero.level_up");
}

void PopupUpLevelHero::SetData(ItemID heroID) {
    ShowHero(heroID);
    engine::Ref<PopupUpLevelHero> self(this);
    if (AnimButton* button = btnUpLevel.get()) {
        // SetData may run again on the same popup; without the clear, one press would then call
        // OnUpLevel twice.
        button->onClick.Clear();
        button->onClick.Add([self] {
            if (PopupUpLevelHero* screen = self.get()) screen->OnUpLevel();
        });
    }
    // Removed before being added for the same reason: one subscription each, however often SetData
    // runs.
    GameEvent::OnItemChanged.Remove(this, &PopupUpLevelHero::OnCounter);
    GameEvent::OnItemChanged.Add(this, &PopupUpLevelHero::OnCounter);
    GameEvent::OnUpLevelHero.Remove(this, &PopupUpLevelHero::OnHeroEvent);
    GameEvent::OnUpLevelHero.Add(this, &PopupUpLevelHero::OnHeroEvent);
}

// The events are static and outlive the showing. Only SetData subscribes again, so a popup shown
// anew needs another SetData to follow changes.
void PopupUpLevelHero::OnDisable() {
    GameEvent::OnItemChanged.Remove(this, &PopupUpLevelHero::OnCounter);
    GameEvent::OnUpLevelHero.Remove(this, &PopupUpLevelHero::OnHeroEvent);
    Popup::OnDisable();
}

void PopupUpLevelHero::OnHeroEvent(ItemID heroID) {
    if (heroID == showingHero_) ShowHero(heroID);
}

// Redraws on a change of any item, whatever its id or count, so that the button's highlight asks
// CanUpLevel again.
void PopupUpLevelHero::OnCounter(ItemID, int) { ShowHero(showingHero_); }

// Redraws the screen for one hero. The bonus lines follow soLanEvovle: at 1, the first two get the
// data of levels 5 and 10 and the third gets null.
void PopupUpLevelHero::ShowHero(ItemID heroID) {
    const UserHero* hero = User::Instance().GetHero(heroID);
    const CharacterDataManager& units = CharacterDataManager::Instance();
    const CharacterData* config = units.Get(heroID);
    const std::optional<CharacterData> data =
        hero ? units.GetHeroClone(heroID, hero->Star(), hero->Level(), hero->CurMaxLevel()) : std::nullopt;
    // Leaves before anything is written, so a failed lookup keeps the previous hero on screen and
    // in showingHero_.
    if (!hero || !config || !data) return;
    std::optional<CharacterData> next;
    // With a cap of 5, a hero at level 4 is compared with level 5, while one at level 5 has no
    // next and the figures get null.
    if (hero->Level() + 1 <= hero->CurMaxLevel())
        next = units.GetHeroClone(heroID, hero->Star(), hero->Level() + 1, hero->CurMaxLevel());
    // Set before SetUpgradeType is called at the end, since that method finds its hero through
    // this field.
    showingHero_ = heroID;
    if (GameObject* window = heroTf.get())
        spawnedHeros_.Show(
            heroID, AnimID::UI, *window, HeroPictures::Variant::Tenth,
            config->uiSpineData.PlayerSkin(hero->UpStarCount(), Korvel::Core::SceneState::theme));
    HeroStats::ShowName(txtName, heroID);
    stats.Show(*data, next ? &*next : nullptr);
    stats.ShowLevel(hero->Level(), hero->CurMaxLevel());
    // The card art is indexed 0 to 4; a higher star count keeps picture 4.
    const int star = std::clamp(hero->Star(), 0, 4);
    if (engine::Image* picture = icon.get()) picture->picture = RewardLayout::SpriteOf(heroID);
    if (engine::Image* back = bg.get()) back->picture = Sprite(ItemID::HeroBg, star);
    if (engine::Image* frame = khung.get()) frame->picture = Sprite(ItemID::HeroKhung, star);
    // One line per evolution and one more, at levels 5, 10, ...
    for (size_t i = 0; i < unlockLevels.size(); ++i)
        if (UI_UnlockLevel* line = unlockLevels[i].get())
            line->SetData(hero->Level(), static_cast<std::int32_t>(i) <= config->soLanEvovle
                                             ? config->GetUpgradeData(5 * (static_cast<std::int32_t>(i) + 1))
                                             : nullptr);
    SetUpgradeType(hero->UpgradeType());
}

void PopupUpLevelHero::SetUpgradeType(::UpgradeType value) {
    upgradeType_ = value;
    const UserHero* hero = User::Instance().GetHero(showingHero_);
    const CharacterData* data = CharacterDataManager::Instance().Get(showingHero_);
    if (!hero || !data) return;
    if (AnimButton* button = btnUpLevel.get()) {
        button->SetHighlight(hero->CanUpLevel());
        button->gameObject().SetActive(hero->Level() < UserHero::AllMaxLevel);
        if (engine::Text* text = PopupFrame::ButtonLabel(*button))
            text->SetKey(value == ::UpgradeType::Evolve ? "hero.evolve" : "hero.level_up");
    }
    // The evolve requirement is looked up by the current cap, the gold price by the level to be
    // reached: a hero at level 3 pays the price of level 4. In other modes the price is 0.
    evolveRequire_ = data->GetUpgradeRequire(hero->CurMaxLevel(), ::UpgradeType::Evolve);
    SetGoldRequire(value == ::UpgradeType::Level
                       ? data->GetUpgradeRequire(hero->Level() + 1, ::UpgradeType::Level)[ItemID::Gold]
                       : 0);
}

// Zero means no price and hides the group. Only the label is shortened; goldRequire_ keeps the
// exact amount that the purchase charges.
void PopupUpLevelHero::SetGoldRequire(std::int32_t value) {
    goldRequire_ = value;
    if (engine::Text* gold = txtGold.get()) gold->text = NumberUtils::ToKMB(value);
    if (GameObject* price = goldRequire.get()) price->SetActive(value != 0);
}

void PopupUpLevelHero::OnUpLevel() {
    SoundManager::Play("BtnClick");
    // A press while the popup is closing still clicks but buys and opens nothing.
    if (isClosing) return;
    const ItemID id = showingHero_;
    if (upgradeType_ == ::UpgradeType::Evolve) {
        // Copied, because a redraw can overwrite evolveRequire_ before the evolve screen takes its
        // data.
        const UpgradeRequire require = evolveRequire_;
        Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvolve>(
            PopupID::PopupEvolve, [id, require](PopupEvolve& screen) { screen.SetData(id, require); });
        return;
    }
    if (upgradeType_ != ::UpgradeType::Level) return;
    engine::Ref<PopupUpLevelHero> self(this);
    // Remembered so that the purchase's answer can tell whether the hero is still at the level
    // that was priced.
    const std::int32_t level = User::Instance().GetHero(id)->Level();
    BuyManager::Instance().Buy(
        {{ItemID::Gold, static_cast<float>(goldRequire_)}}, {},
        [self, id, level](bool ok) {
            // The level paid for, once: a hero that moved on meanwhile is not raised again.
            const UserHero* hero = User::Instance().GetHero(id);
            // Hero, level and mode are read again because they may differ by the time the answer
            // arrives: a price asked at level 3 raises nothing once the hero is at level 4.
            if (!ok || !hero || hero->Level() != level || hero->UpgradeType() != ::UpgradeType::Level) return;
            SoundManager::Play("UpgradeHero");
            User::Instance().UpLevelHero(id);
        },
        AdLocation::GoldUpLevelHero);
}
