#pragma once
// The celebration of a unit tier met for the first time: the board controller unlocks the hero
// and opens this popup with the tier a merge has just made. It shows the unit's portrait in a
// victory pose with its name, its tier and its base attack and hit points, and offers
// PlayingLevel x 1000 + 5000 gold for a rewarded video, paid in five instalments as the coins fly
// (the offer waits until both first-level tutorials are done). "Cool" is its close button, and
// the back key's.
#include <cstdint>

#include "data/CharacterData.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/HeroPictures.h"
#include "ui/Popup.h"

class PopupNewCharacter : public Korvel::Core::Popup {
public:
    static constexpr std::int32_t kInstalments = 5;

    engine::Ref<engine::GameObject> heroTf;
    engine::Ref<engine::Text> atkTxt, hpText;
    engine::Ref<engine::Text> nameTxt;  // the hero's name, under its pedestal
    engine::Ref<engine::Button> btnCool, btnAds;
    engine::Ref<engine::Text> goldAdsTxt;
    engine::Ref<engine::RectTransform> iconGold;
    engine::Ref<engine::Image> tierBadge;
    const CharacterData* heroData = nullptr;
    std::int32_t goldReward = 0;

    static void BuildTemplate(engine::GameObject& root);
    static std::int32_t GoldReward(std::int32_t playingLevel) { return playingLevel * 1000 + 5000; }

    // The tier to celebrate; without one the board controller's last merge is shown.
    void SetData(ItemID hero) { heroID_ = hero; }
    void OnShow() override;
    void OnAds();

private:
    ItemID heroID_ = ItemID::None;
    bool paying_ = false;
    HeroPictures spawnedHeros_;
};
