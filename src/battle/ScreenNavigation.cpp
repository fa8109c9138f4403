#include "battle/ScreenNavigation.h"

#include <utility>

#include "battle/NoticeRules.h"
#include "battle/ScreenWidgets.h"
#include "core/GameEvent.h"
#include "core/SoundManager.h"
#include "profile/User.h"

void ScreenNavigation::Open(PlainPopup popup) {
    SoundManager::Play("BtnClick");
    PopupDoor::Open(popup);
}

void ScreenNavigation::Open(const InAppBuyUnitRequest& offer) {
    SoundManager::Play("BtnClick");
    PopupDoor::Open(offer);
}

void ScreenNavigation::WireButtons() {
    const std::pair<engine::Ref<engine::Button>, void (GameScene::*)()> handlers[] = {
        {screen_.btnPlay, &GameScene::OnStart},
        {screen_.btnSetting, &GameScene::OnSetting},
        {screen_.btnCard, &GameScene::OnCard},
        {screen_.btnHero, &GameScene::OnHero},
        {screen_.btnRemoveAds, &GameScene::OnBuyAdsRemove},
        {screen_.conQuaLeft, &GameScene::QuaOnClick},
        {screen_.conQuaRight, &GameScene::QuaOnClick},
        {screen_.quaBox, &GameScene::QuaBoxOnClick},
        {screen_.btnCheat, &GameScene::OnCheat},
        {screen_.btnInAppMelee, &GameScene::OnInAppMelee},
        {screen_.btnInAppRange, &GameScene::OnInAppRange},
        {screen_.btnCollection, &GameScene::OnOpenCollection},
        {screen_.btnShop, &GameScene::OnShop}};
    GameScene* screen = &screen_;
    for (const auto& entry : handlers) {
        void (GameScene::*handler)() = entry.second;  // clang 14 cannot capture a structured binding
        ScreenWidgets::Wire(entry.first, [screen, handler] { (screen->*handler)(); });
    }
    const User& user = User::Instance();
    ScreenWidgets::SetShown(screen_.btnRemoveAds,
                            user[ItemID::RemoveAds] <= 0 && user[ItemID::IAP_Count] <= 0);
}

void ScreenNavigation::ListenToNotices() {
    GameScene* screen = &screen_;
    if (GameScene::show_skill) {
        screen->OnNoticeCard();
        GameEvent::OnCardNotice.Remove(screen, &GameScene::OnNoticeCard);
        GameEvent::OnCardNotice.Add(screen, &GameScene::OnNoticeCard);
    }
    screen->OnNoticeCollection();
    GameEvent::OnCollectionNotice.Remove(screen, &GameScene::OnNoticeCollection);
    GameEvent::OnCollectionNotice.Add(screen, &GameScene::OnNoticeCollection);
    screen->OnNoticeShop();
    GameEvent::OnShopNotice.Remove(screen, &GameScene::OnNoticeShop);
    GameEvent::OnShopNotice.Add(screen, &GameScene::OnNoticeShop);
}

void ScreenNavigation::ShowCardNotice() {
    ScreenWidgets::SetShown(screen_.noticeCard,
                            NoticeRules::CardNotice(User::Instance()[ItemID::PlayingLevel]));
}

void ScreenNavigation::ShowCollectionNotice() {
    ScreenWidgets::SetShown(screen_.noticeCollection, NoticeRules::CollectionNotice());
}

void ScreenNavigation::ShowShopNotice() {
    ScreenWidgets::SetShown(
        screen_.shopNotice,
        NoticeRules::ShopNotice(User::Instance()[ItemID::PlayingLevel], NoticeRules::ShopVideosToday()));
}
