#pragma once
// The hero roster, opened by the battle screen's hero button: the melee tiers as a list of cells
// (UI_HeroCell, lowest tier first) and, above it, the hero chosen from the list: its portrait
// (looping its screen animation inside the portrait's window), rank, name, damage, hit points and
// level bar, and its next step. It opens on the hero in use.
//
// The upgrade button follows the hero's next step (UserHero::UpgradeType): a locked hero shows its
// unlock price and is unlocked for that gold through the purchase broker, which opens the result
// screen (PopupEvovleDone, "New hero ..."); a hero that can level opens the level-up screen; one at
// its level cap opens the evolve screen; a fully upgraded hero shows no button. The evolve button
// shows while the level cap can still rise, with the evolution's progress.
//
// While shown it follows the profile through the hub (a level, an evolution, an unlock, a change
// of the hero in use, any counter), so the screens opened over it leave it up to date.
#include <cstdint>

#include "data/CharacterData.h"
#include "data/ItemID.h"
#include "data/UpgradeRequire.h"
#include "data/UpgradeType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/AnimButton.h"
#include "ui/HeroPictures.h"
#include "ui/HeroStats.h"
#include "ui/Popup.h"

class UserHero;

class PopupHero : public Korvel::Core::Popup {
public:
    engine::Ref<engine::Image> iconRank;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::GameObject> heroTf;  // the portrait's window
    HeroStats stats;
    engine::Ref<engine::ScrollGrid> cellParent;
    engine::Ref<AnimButton> btnUpLevel, btnEvolve;
    engine::Ref<engine::GameObject> goldRequire;  // the unlock price on the upgrade button
    engine::Ref<engine::Text> txtGold;
    engine::Ref<engine::Slider> evolveProgress;
    engine::Ref<engine::Text> txtEvolve;

    static void BuildTemplate(engine::GameObject& root);

    void OnShow() override;
    void OnDisable() override;

    ItemID showingHero() const { return showingHero_; }
    // Shows the hero and tells the cells (OnChangeShowingHero) when it changes.
    void SetShowingHero(ItemID value);
    void ShowHero(ItemID heroID);
    ::UpgradeType upgradeType() const { return upgradeType_; }
    std::int32_t GoldRequire() const { return goldRequire_; }
    std::int32_t EvolveLevelRequire() const { return evolveLevelRequire_; }
    const UpgradeRequire& evolveRequire() const { return evolveRequire_; }

    // The upgrade button's action for the shown hero's step.
    void OnUpgrade();
    // The unlock action: pays the unlock price through the broker, then unlocks.
    void OnDoUpLevel();
    void OnEvolve();

private:
    void ShowAllHeros();
    void SetUpgradeType(::UpgradeType value);
    void SetEvolveLevelRequire(std::int32_t n);
    void Listen(bool on);
    void OnHeroEvent(ItemID heroID);
    void OnUnlock(ItemID heroID);
    void OnSelected(ItemID heroID);
    void OnCounter(ItemID, int);
    const UserHero* Record() const;

    ItemID showingHero_ = ItemID::None;
    ::UpgradeType upgradeType_ = ::UpgradeType::None;
    std::int32_t goldRequire_ = 0, evolveLevelRequire_ = 0;
    UpgradeRequire evolveRequire_;
    HeroPictures spawnedHeros_;
};
