#pragma once
// What the battle screen offers around a battle (GameScene's offer, chest and ad-removal methods
// forward here): the stronger-unit offers, two tiers above the best unit of each kind on the
// board (capped at the kind's top tier), with their heroes drawn on the buttons; the chest after a
// lost battle, with its gold; the purchase of ad removal; and where a unit bought with the unit
// pack stands (the purchase broker hands it over once the store confirms the payment, whether or
// not the pack's popup is still open). The object is a view on the screen, made for one call.
#include <vector>

#include "battle/GameScene.h"

class ScreenOffers {
public:
    explicit ScreenOffers(GameScene& screen) : screen_(screen) {}

    // The chest: its gold drawn for this battle, and shown (flying in) only after a lost battle.
    void QuaBay();
    void GetInAppButtonAnim();
    // The offer buttons show while a slot is free from level levelShowInApp on.
    void ShowOfferButtons(bool room);
    void OnBuyAdsRemove();

    // The broker's way to the board (BuyManager::units), filled as the screen starts.
    static void ConnectPackUnits();
    // The free player slot a pack's unit goes to: a ranged slot for a ranged unit, else a melee one.
    static Slot* PackSlot(ItemID unit);
    // A pack's unit can stand on the board now: the board waits for the player and has a slot.
    static bool CanPlacePackUnit(ItemID unit);
    // Puts it there and into the saved formation.
    static void PlacePackUnit(ItemID unit);

    static const CharacterData* FindInappUnitID(const std::vector<CharacterData>& list, ItemID currentMaxID);
    static engine::SkeletonGraphic* ShowHeroGraphic(ItemID heroID, AnimID animID, engine::GameObject& parent);

private:
    GameScene& screen_;
};
