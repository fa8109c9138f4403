#pragma once
// The battle screen's way out to the other screens (GameScene's navigation and notice methods
// forward here): every button's handler, the popup each navigation press opens through PopupDoor,
// and the notice dots on the card, collection and shop buttons, which follow the hub's notice
// events while the screen is shown. The object is a view on the screen, made for one call.
#include "battle/GameScene.h"
#include "core/PopupDoor.h"

class ScreenNavigation {
public:
    explicit ScreenNavigation(GameScene& screen) : screen_(screen) {}

    // Gives every button but the buy buttons its handler; the remove-ads button shows only to a
    // player who never paid.
    void WireButtons();
    // Shows the dots now and follows their events (the card dot only while skills are switched on).
    void ListenToNotices();
    void ShowCardNotice();
    void ShowCollectionNotice();
    void ShowShopNotice();

    // A navigation press: the click, then the popup (a plain one, or the unit pack with its offer).
    static void Open(PlainPopup popup);
    static void Open(const InAppBuyUnitRequest& offer);

private:
    GameScene& screen_;
};
