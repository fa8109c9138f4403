#pragma once
// The unit pack: the battle screen's two offer buttons open it with the stronger unit they show.
// It pictures the unit with its attack and hit points and the store's price on BUY; buying hands
// the pack and its unit to the purchase broker, which, once the store confirms the payment, puts
// the unit on a free player slot of its kind and into the saved formation; the popup then closes.
// The screen offers the pack only while the board has room; a press that finds the board full buys
// nothing.
#include "data/CharacterData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HeroPictures.h"
#include "ui/Popup.h"

class Slot;

class PopupInAppBuyUnit : public Korvel::Core::Popup {
public:
    static constexpr const char* kPriceLabel = "hero_pack.buy";  // string-table keys
    static constexpr const char* kPricedLabel = "hero_pack.buy_price";

    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::GameObject> heroTf;
    engine::Ref<engine::Text> atkTxt, hpTxt, priceTxt;
    engine::Ref<engine::Image> tierBadge;
    const CharacterData* heroData = nullptr;

    static void BuildTemplate(engine::GameObject& root);

    void SetData(const CharacterData* characterdata) { heroData = characterdata; }
    void OnShow() override;
    // Hidden: the next showing is told its own unit, and may be bought again.
    void OnDisable() override;
    void OnBuy();
    // The free player slot the pack's unit goes to: a ranged slot for a ranged unit, else a melee one.
    static Slot* SlotFor(const CharacterData& unit);

private:
    bool bought_ = false;  // this showing's pack has been asked for: one per showing
    HeroPictures spawnedHeros_;
};
