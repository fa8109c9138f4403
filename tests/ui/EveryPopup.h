#pragma once
// Every popup the game has a template for, each opened as the game opens it and brought to the
// moment when every button it can show is shown (the new hero's video once the tutorials are done,
// the notice with both of its buttons, the bonus offer's way out after 3 s, the spin's no-thanks
// after 2 s), over the battle scene of RewardPopupFixture. With what a tap or a key changes.
#include <functional>
#include <string>
#include <vector>

#include "RewardPopupFixture.h"
#include "data/CharacterDataManager.h"
#include "profile/CollectionManager.h"
#include "ui/ButtonContent.h"
#include "ui/PopupComingSoon.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupNotice.h"
#include "ui/PopupTemplates.h"
#include "ui/PopupUpLevelHero.h"

struct PopupCase {
    PopupID id;
    std::function<void(RewardPopupFixture&)> open;
    float settle = 0.5f;  // seconds after opening until every button shows and the panel rests
};

inline std::vector<PopupCase> EveryPopup() {
    std::vector<PopupCase> cases{
        {PopupID::PopupNotice,
         [](RewardPopupFixture& f) {
             f.manager->OpenPopup<PopupNotice>(PopupID::PopupNotice, [](PopupNotice& notice) {
                 notice.SetData("注意", "Insufficient  Gold !", {{[] {}, "OK"}, {[] {}, "NO"}});
             });
         }},
        {PopupID::PopupLoading,
         [](RewardPopupFixture& f) { f.manager->OpenPopup<Korvel::Core::Popup>(PopupID::PopupLoading); }},
        {PopupID::PopupSetting, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupSetting); }},
        {PopupID::PopupComingSoon,
         [](RewardPopupFixture& f) {
             f.manager->OpenPopup<PopupComingSoon>(
                 PopupID::PopupComingSoon, [](PopupComingSoon& soon) { soon.SetData(PopupID::PopupCheat); });
         }},
        {PopupID::PopupShop, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupShop); }},
        {PopupID::PopupSpin,
         [](RewardPopupFixture&) { PopupDoor::Open(SpinRequest{.isWin = true, .reward = 1000}); }, 2.1f},
        {PopupID::PopupNewCharacter,
         [](RewardPopupFixture&) {
             User::Instance().SetCompletedTutID(TutID::Level1);
             User::Instance().SetCompletedTutID(TutID::Level2);
             PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Gan_3});
         }},
        {PopupID::PopupConQua,
         [](RewardPopupFixture&) {
             GameScene* screen = GameScene::main();
             screen->quaGold = 3000;
             screen->randomReward = 3;
             screen->conQuaLeft->gameObject().SetActive(true);
             PopupDoor::Open(PopupID::PopupConQua);
         }},
        {PopupID::PopupBonusLevel,
         [](RewardPopupFixture&) {
             // A later bonus level: its play is a video away.
             User::Instance().Set(ItemID::PlayingLevel, GridCreator::Instance().levelBonusDatas.at(1).level);
             PopupDoor::Open(PopupID::PopupBonusLevel);
         },
         3.1f},
        {PopupID::PopupInAppBuyUnit,
         [](RewardPopupFixture&) {
             PopupDoor::Open(
                 InAppBuyUnitRequest{.unit = CharacterDataManager::Instance().Get(ItemID::Danh_Gan_5)});
         }},
        {PopupID::PopupNewMap, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupNewMap); }},
        {PopupID::PopupCard, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupCard); }},
        {PopupID::PopupUnlockSkill,
         [](RewardPopupFixture&) {
             User::Instance().UnlockSkill(ItemID::CAB);
             PopupDoor::Open(PopupID::PopupUnlockSkill);
         }},
        {PopupID::PopupCollection,
         [](RewardPopupFixture& f) {
             // One reward ready, the rest locked; none paid, so every claim button shows.
             f.Collection();
             User::Instance().UnlockHero(ItemID::Danh_Gan_3);
             PopupDoor::Open(PopupID::PopupCollection);
         }},
        {PopupID::PopupHero, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupHero); }},
        {PopupID::PopupUpLevelHero,
         [](RewardPopupFixture& f) {
             f.manager->OpenPopup<PopupUpLevelHero>(
                 PopupID::PopupUpLevelHero, [](PopupUpLevelHero& s) { s.SetData(ItemID::Danh_Gan_1); });
         }},
        {PopupID::PopupEvolve,
         [](RewardPopupFixture& f) {
             f.manager->OpenPopup<PopupEvolve>(PopupID::PopupEvolve,
                                               [](PopupEvolve& s) { s.SetData(ItemID::Danh_Gan_1, {}); });
         }},
        {PopupID::PopupEvovleDone,
         [](RewardPopupFixture& f) {
             f.manager->OpenPopup<PopupEvovleDone>(PopupID::PopupEvovleDone, [](PopupEvovleDone& s) {
                 s.SetData(ItemID::Danh_Gan_1, PopupEvovleDone::kEvolved);
             });
         },
         0.9f},
    };
    if (ML_DEVELOPER)
        cases.push_back(
            {PopupID::PopupCheat, [](RewardPopupFixture&) { PopupDoor::Open(PopupID::PopupCheat); }});
    return cases;
}

// What the player's taps and keys can change, to compare before and after.
struct Effects {
    size_t videos = 0, notices = 0;
    int gold = 0, packs = 0, purchases = 0;
    size_t formation = 0;
    int loads = 0;  // scenes loaded
    bool playBonus = false;
    bool music = false, sound = false, vibrate = false;
    bool chestShown = false;

    static Effects Of(const RewardPopupFixture& f) {
        User& user = User::Instance();
        const GameScene* screen = GameScene::main();
        Effects e;
        e.videos = f.videos.size();
        e.notices = f.notices.size();
        e.gold = user[ItemID::Gold];
        e.packs = user[ItemID::pack_buy_unit];
        e.purchases = user[ItemID::IAP_Count];
        e.formation = user.doiHinh().quanIDs.size();
        e.loads = f.loads;
        e.playBonus = GameManager::isPlayLevelBonus;
        e.music = user.EnableMusic();
        e.sound = user.EnableSound();
        e.vibrate = user.EnableVibrate();
        e.chestShown = screen && screen->conQuaLeft->gameObject().activeSelf();
        return e;
    }
    bool operator==(const Effects&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Effects& e) {
    return out << "videos " << e.videos << ", notices " << e.notices << ", gold " << e.gold << ", packs "
               << e.packs << ", purchases " << e.purchases << ", units " << e.formation << ", loads "
               << e.loads << ", bonus " << e.playBonus << ", music/sound/vibrate " << e.music << e.sound
               << e.vibrate << ", chest " << e.chestShown;
}

// The buttons of a popup that show now.
inline std::vector<engine::Button*> ShownButtons(const Korvel::Core::Popup& popup) {
    std::vector<engine::Button*> buttons;
    popup.gameObject().GetComponentsInChildren<engine::Button>(buttons);
    std::erase_if(buttons, [](const engine::Button* b) { return !b->gameObject().activeInHierarchy(); });
    return buttons;
}
