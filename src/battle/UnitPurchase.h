#pragma once
// The battle screen's unit buying (GameScene's buy buttons forward here): the tier-one units for
// sale at their prices, the buttons that show them, the purchases and the free player slots a
// bought unit lands on.
//
// A gold purchase pays the shown price through the purchase broker (288, then 128 more for every
// gold purchase of that kind) and claims one unit; when the gold is short the button offers two
// units for one rewarded video. A unit paid for by video that finds no free slot is owed (the spare
// count) and the next one of its kind is free. Every purchase is saved in the profile before the
// unit appears. The object is a view on the screen, made for one call.
#include "battle/GameScene.h"

class Slot;

class UnitPurchase {
public:
    enum class Kind { Meele, Range };

    explicit UnitPurchase(GameScene& screen) : screen_(screen) {}

    // The units for sale (the lowest tier of each kind) and their prices from the profile.
    void Init();
    // The prices shown now (0 while a unit is owed) and both buy buttons, shown while a slot is
    // free; answers whether one is.
    bool Refresh();
    void BuyWithGold(Kind kind);
    void BuyWithVideo(Kind kind);
    // One unit of the kind onto its free slot (the tutorial's slot on the first battles).
    void Claim(Kind kind);

    // Free player slots (not in the saved formation): a random one, the front-most (highest row),
    // the back-most (lowest row); among equal rows the first in board order. None when full.
    static Slot* GetAvailableSlot();
    static Slot* GetAvailableMeleeSlot();
    static Slot* GetAvailableRangeSlot();

private:
    void ShowBuyButton(Kind kind);

    GameScene& screen_;
};
