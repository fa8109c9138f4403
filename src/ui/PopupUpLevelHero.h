#pragma once
// The level-up screen, opened from the roster for a hero that can gain a level: the hero's portrait
// on its card, its figures and level bar, the bonus line of every fifth level (one per evolution
// and one more), and the button that buys the next level for its gold price through the purchase
// broker (shown while the hero is below level 10; at the level cap it opens the evolve screen
// instead). A level bought raises the hero (User::UpLevelHero) in the purchase's one save, and the
// level's event refreshes this screen and the roster.
#include <cstdint>
#include <vector>

#include "data/ItemID.h"
#include "data/UpgradeRequire.h"
#include "data/UpgradeType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/AnimButton.h"
#include "ui/HeroPictures.h"
#include "ui/HeroStats.h"
#include "ui/Popup.h"
#include "ui/UI_UnlockLevel.h"

class PopupUpLevelHero : public Korvel::Core::Popup {
public:
    static constexpr int kLines = 3;  // bonus lines: heroes of up to two evolutions

    engine::Ref<engine::Text> txtName, txtGold;
    engine::Ref<engine::GameObject> heroTf, goldRequire;
    engine::Ref<engine::Image> icon, bg, khung;
    HeroStats stats;
    std::vector<engine::Ref<UI_UnlockLevel>> unlockLevels;
    engine::Ref<AnimButton> btnUpLevel;

    static void BuildTemplate(engine::GameObject& root);

    void SetData(ItemID heroID);
    void ShowHero(ItemID heroID);
    void OnDisable() override;

    ItemID showingHero() const { return showingHero_; }
    ::UpgradeType upgradeType() const { return upgradeType_; }
    std::int32_t GoldRequire() const { return goldRequire_; }
    // The button's action: buys the next level, or opens the evolve screen at the cap.
    void OnUpLevel();

private:
    void SetUpgradeType(::UpgradeType value);
    void SetGoldRequire(std::int32_t value);
    void OnHeroEvent(ItemID heroID);
    void OnCounter(ItemID, int);

    ItemID showingHero_ = ItemID::None;
    ::UpgradeType upgradeType_ = ::UpgradeType::None;
    std::int32_t goldRequire_ = 0;
    UpgradeRequire evolveRequire_;
    HeroPictures spawnedHeros_;
};
