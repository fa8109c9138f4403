// The battle screen around the board: the chest after a loss, the offers, the first levels' layout,
// the notice dots, the buttons' doors, and a layout that fits every screen shape.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "battle/BattleScreenUi.h"
#include "battle/ConQua.h"
#include "battle/NoticeRules.h"
#include "core/Language.h"
#include "core/PopupDoor.h"
#include "data/CharacterDataManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiInput.h"
#include "profile/VideoAds.h"
#include "support/BattleFixture.h"
#include "support/InstantStore.h"
#include "support/LanguageScope.h"

namespace {

struct BattleScreen : BattleFixture {
    std::vector<PopupID> opened;
    std::optional<PopupRequest> lastRequest;

    void SetUp() override {
        BattleFixture::SetUp();
        PopupDoor::open = [this](const PopupRequest& request) {
            opened.push_back(PopupDoor::IdOf(request));
            lastRequest = request;
        };
    }
    void TearDown() override {
        PopupDoor::open = nullptr;
        engine::Screen::SetFallbackSize(540, 960);
        BattleFixture::TearDown();
    }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject().activeSelf(); }
    // Where a laid-out button lies on the screen, in pixels (y down).
    static engine::Rect OnScreen(const engine::Button& button) {
        const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
        const engine::Rect r = rect->rect();
        const engine::Vec2 a = rect->toScreen().Apply({r.x, r.y}),
                           b = rect->toScreen().Apply({r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // The player's board holds exactly these units.
    static void Formation(std::vector<std::pair<ItemID, int2>> units) {
        DoiHinh& formation = User::Instance().doiHinh();
        formation = {};
        for (auto [id, pos] : units) {
            formation.quanIDs.push_back(id);
            formation.quanSlots.push_back(pos);
        }
        User::Instance().Save();
    }
};

}  // namespace

TEST_F(BattleScreen, AChestFollowsALostBattleOnly) {
    GameManager::isWinning = false;
    Load(7);
    const int base = 7 * 200 + 1000;
    EXPECT_GE(screen->randomReward, 2);
    EXPECT_LE(screen->randomReward, 4);
    EXPECT_EQ(screen->quaGold, base * screen->randomReward);
    const bool left = screen->randomIndex <= 50;
    EXPECT_EQ(Shown(screen->conQuaLeft), left);
    EXPECT_EQ(Shown(screen->conQuaRight), !left);
    EXPECT_EQ((left ? screen->conQuaLeftText : screen->conQuaRightText)->text,
              std::to_string(screen->quaGold));
    EXPECT_FALSE(Shown(screen->quaBox)) << "the box waits for the chest to land";
    Run(ConQua::kDelaySeconds + ConQua::kFlightSeconds + 0.1f);
    EXPECT_TRUE(Shown(screen->quaBox));
    EXPECT_FALSE(Shown(screen->conQuaLeft) || Shown(screen->conQuaRight))
        << "the flying chest became the box";
    screen->quaBox->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<PopupID>{PopupID::PopupConQua});
    engine::SceneManager::UnloadAll();

    GameManager::isWinning = true;
    Load(7);
    Run(1.5f);
    for (const auto& chest : {screen->conQuaLeft, screen->conQuaRight, screen->quaBox})
        EXPECT_FALSE(Shown(chest));
}

TEST_F(BattleScreen, TheFirstLevelsMoveTheBuyButtonsAndHoldTheOffersBack) {
    const struct {
        int level;
        bool offers;
    } cases[] = {{3, false}, {4, true}};
    for (const auto& c : cases) {
        Load(c.level);
        const auto& meele = *screen->btnBuyMeele->gameObject().GetComponent<engine::RectTransform>();
        const auto& range = *screen->btnBuyRange->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_EQ(meele.anchoredPosition == screen->btnMeleePos->anchoredPosition, !c.offers) << c.level;
        EXPECT_EQ(range.anchoredPosition == screen->btnRangePos->anchoredPosition, !c.offers) << c.level;
        EXPECT_EQ(Shown(screen->btnInAppMelee), c.offers) << c.level;
        EXPECT_EQ(Shown(screen->btnInAppRange), c.offers) << c.level;
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(BattleScreen, OffersAreTwoTiersAboveTheBestUnitUpToTheTop) {
    Formation({{ItemID::Danh_Gan_9, {0, 2}}, {ItemID::Danh_Gan_2, {1, 2}}, {ItemID::Danh_Xa_3, {0, 0}}});
    Load(5);
    EXPECT_EQ(screen->inAppMeleeID, ItemID::Danh_Gan_10) << "merge order 8 of 9 is capped at the top tier";
    EXPECT_EQ(screen->inAppRangeID, ItemID::Danh_Xa_5);
    ASSERT_NE(screen->inAppRangeData, nullptr);
    EXPECT_EQ(screen->inAppRangeData->id, ItemID::Danh_Xa_5);
    screen->btnInAppRange->onClick.Invoke();
    ASSERT_EQ(opened, std::vector<PopupID>{PopupID::PopupInAppBuyUnit});
    ASSERT_TRUE(lastRequest && std::holds_alternative<InAppBuyUnitRequest>(*lastRequest));
    EXPECT_EQ(std::get<InAppBuyUnitRequest>(*lastRequest).unit, screen->inAppRangeData)
        << "the popup gets the unit";
    EXPECT_NE(screen->meleeTf->gameObject().GetComponentInChildren<engine::SkeletonGraphic>(), nullptr)
        << "the offered hero is drawn on its button";

    const auto& melee = CharacterDataManager::Instance().meelesMergerOrder;
    EXPECT_EQ(GameScene::FindInappUnitID(melee, ItemID::Danh_Gan_10)->id, ItemID::Danh_Gan_10);
    EXPECT_EQ(GameScene::FindInappUnitID(melee, ItemID::Danh_Gan_1)->id, ItemID::Danh_Gan_3);
    EXPECT_EQ(GameScene::FindInappUnitID({}, ItemID::Danh_Gan_1), nullptr);
}

TEST_F(BattleScreen, WithoutAKindOnTheBoardTheOfferStartsFromTierOne) {
    Formation({{ItemID::Danh_Gan_4, {0, 2}}});
    Load(5);
    EXPECT_EQ(screen->inAppMeleeID, ItemID::Danh_Gan_6);
    EXPECT_EQ(screen->inAppRangeID, ItemID::Danh_Xa_3);
}

TEST_F(BattleScreen, NoticeDotsFollowTheirRules) {
    // The first locked skill can be unlocked from its shown level (CAB 5, then ICE 10): levels count from 0.
    const struct {
        int level;
        bool cabUnlocked, card;
    } cards[] = {{3, false, false}, {4, false, true}, {8, true, false}, {9, true, true}};
    for (const auto& c : cards) {
        if (UserSkill* cab = User::Instance().GetSkill(ItemID::CAB)) cab->unlocked = c.cabUnlocked;
        EXPECT_EQ(NoticeRules::CardNotice(c.level), c.card) << c.level << (c.cabUnlocked ? " with CAB" : "");
    }
    EXPECT_FALSE(NoticeRules::ShopNotice(1, 0));
    EXPECT_TRUE(NoticeRules::ShopNotice(2, 4));
    EXPECT_FALSE(NoticeRules::ShopNotice(2, 5)) << "the day's videos are used up";

    if (UserSkill* cab = User::Instance().GetSkill(ItemID::CAB)) cab->unlocked = false;
    Load(4);
    EXPECT_TRUE(screen->noticeCard->activeSelf());
    EXPECT_TRUE(screen->shopNotice->activeSelf());
    EXPECT_FALSE(screen->noticeCollection->activeSelf());
    User::Instance().GetSkill(ItemID::CAB)->unlocked = true;
    GameEvent::OnCardNotice.Invoke();
    EXPECT_FALSE(screen->noticeCard->activeSelf()) << "the dot listens for skill unlocks";
}

TEST_F(BattleScreen, NavigationButtonsOpenTheirPopups) {
    Load(2);
    for (const auto& button :
         {screen->btnShop, screen->btnCard, screen->btnCollection, screen->btnSetting, screen->btnHero})
        button->onClick.Invoke();
    EXPECT_EQ(opened, (std::vector<PopupID>{PopupID::PopupShop, PopupID::PopupCard, PopupID::PopupCollection,
                                            PopupID::PopupSetting, PopupID::PopupHero}));
    PopupDoor::open = nullptr;
    engine::test::LogCapture log;
    screen->btnShop->onClick.Invoke();
    EXPECT_EQ(log.Count("PopupShop not opened"), 1) << "without a popup manager a press only logs";
}

TEST_F(BattleScreen, TheCardScreenOpensByItselfOnceWhereSkillsBegin) {
    Load(4);  // CAB unlocks at shown level 5
    EXPECT_EQ(opened, std::vector<PopupID>{PopupID::PopupCard});
    EXPECT_TRUE(User::Instance().IsOpenPopupCard());
    engine::SceneManager::UnloadAll();
    opened.clear();
    Load(4);
    EXPECT_TRUE(opened.empty()) << "only the first time";
}

TEST_F(BattleScreen, PlayersWhoPaidSeeNoRemoveAdsButton) {
    Load();
    EXPECT_TRUE(Shown(screen->btnRemoveAds));
    engine::SceneManager::UnloadAll();
    User::Instance().Set(ItemID::IAP_Count, 1);
    Load();
    EXPECT_FALSE(Shown(screen->btnRemoveAds));
}

TEST_F(BattleScreen, TheRemoveAdsButtonBuysItsPackThroughTheBroker) {
    test::InstantStore store;
    int bannersHidden = 0;
    VideoAds::hideBanner = [&] { ++bannersHidden; };
    Load();
    screen->btnRemoveAds->onClick.Invoke();
    User& user = User::Instance();
    EXPECT_EQ(user[ItemID::pack_remove_ads], 1);
    EXPECT_EQ(user[ItemID::IAP_Count], 1);
    EXPECT_EQ(user[ItemID::RemoveAds], 1) << "the ads are switched off";
    EXPECT_EQ(bannersHidden, 1);
    EXPECT_FALSE(Shown(screen->btnRemoveAds));
    EXPECT_EQ(store.granted, 1);
    VideoAds::hideBanner = nullptr;
}

TEST_F(BattleScreen, TheRemoveAdsButtonShowsTheStoresPrice) {
    {
        test::InstantStore store;
        Load();
        EXPECT_EQ(screen->txtRemoveAdsPrice->text, "$0.99");
    }
    engine::SceneManager::UnloadAll();
    Load();
    EXPECT_EQ(screen->txtRemoveAdsPrice->text, "") << "no price without a store";
}

TEST_F(BattleScreen, TheBattleSlidesThePreBattleInterfaceAway) {
    Load(5);
    screen->OnStart();
    Run(0.5f);
    for (const auto& band : {screen->hudTop, screen->hudBottom}) {
        auto* group = band->gameObject().GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_LT(group->alpha, 0.01f);
        EXPECT_FALSE(group->blocksRaycasts) << "nothing behind the battle can be pressed";
    }
    EXPECT_FALSE(Shown(screen->btnRemoveAds));
}

TEST_F(BattleScreen, ABonusLevelShowsNoBuyingAndNamesItself) {
    GameManager::isPlayLevelBonus = true;
    Load(3);
    EXPECT_EQ(screen->txtLevel->text, "BONUS LEVEL");
    {
        LanguageScope chinese(Language::kChinese);
        screen->txtLevel->Refresh();
        EXPECT_EQ(screen->txtLevel->text, "奖励关卡");
    }
    for (const auto& button : {screen->btnBuyMeele, screen->btnBuyRange, screen->btnPlay,
                               screen->btnInAppMelee, screen->btnInAppRange})
        EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(screen->noteBG->activeSelf());
}

TEST_F(BattleScreen, EveryScreenShapeFitsTheBoardBetweenTheBands) {
    const struct {
        int width, height;
        bool scaled;  // main buttons at 90 %: tablets and screens at least 2.1 times as tall as wide
    } shapes[] = {{540, 960, false}, {540, 1170, true},   {540, 1260, true},
                  {768, 1024, true}, {1080, 1920, false}, {600, 960, false}};
    for (const auto& s : shapes) {
        engine::Screen::SetFallbackSize(s.width, s.height);
        Load(5);
        engine::Canvas::LayoutAndDraw(nullptr);
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        const float k = BattleScreenUi::CanvasScale(s.width, s.height);
        const engine::Camera& camera = *screen->GameCamera.get();
        const float top = camera.WorldToScreen({0, BattleScreenUi::kBoardTop, 0}).y;
        const float bottom = camera.WorldToScreen({0, BattleScreenUi::kBoardBottom, 0}).y;
        const float side = camera.WorldToScreen({BattleScreenUi::kBoardHalfWidth, 0, 0}).x;
        EXPECT_GE(top, BattleScreenUi::kTopBand * k * 0.95f) << shape;
        EXPECT_LE(bottom, s.height - BattleScreenUi::kBottomBand * k * 0.95f) << shape;
        EXPECT_LE(side, s.width) << shape;
        for (const auto& button : {screen->btnBuyMeele, screen->btnBuyRange, screen->btnPlay,
                                   screen->btnInAppMelee, screen->btnSetting, screen->btnRemoveAds}) {
            const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
            const engine::Vec2 c = rect->ScreenCenter();
            EXPECT_TRUE(c.x > 0 && c.x < s.width && c.y > 0 && c.y < s.height)
                << shape << " " << button->gameObject().name;
        }
        EXPECT_EQ(screen->btnPlay->transform().localScale.x == screen->scale.x, s.scaled) << shape;
        // Each offer card stands above its buy button, touching neither it nor the board.
        const float boardLeft = camera.WorldToScreen({-BattleScreenUi::kBoardHalfWidth, 0, 0}).x;
        for (const auto& [offer, buy] : {std::pair{screen->btnInAppMelee, screen->btnBuyMeele},
                                         std::pair{screen->btnInAppRange, screen->btnBuyRange}}) {
            const engine::Rect card = OnScreen(*offer.get());
            EXPECT_LE(card.y + card.h, OnScreen(*buy.get()).y) << shape << " " << offer->gameObject().name;
            EXPECT_TRUE(card.y >= bottom || card.x + card.w <= boardLeft || card.x >= side)
                << shape << " " << offer->gameObject().name;
        }
        // The hero button lies on screen beside the board, and on no other control of the screen.
        const engine::Rect hero = OnScreen(*screen->btnHero.get());
        EXPECT_TRUE(hero.x >= 0 && hero.y >= 0 && hero.x + hero.w <= s.width && hero.y + hero.h <= s.height)
            << shape;
        EXPECT_TRUE(hero.x + hero.w <= boardLeft || hero.y + hero.h <= top) << shape << " the board";
        std::vector<engine::Button*> others;
        screen->screenCanvas->gameObject().GetComponentsInChildren<engine::Button>(others);
        for (const engine::Button* other : others) {
            if (other == screen->btnHero.get() || !other->gameObject().activeInHierarchy()) continue;
            const engine::Rect r = OnScreen(*other);
            const bool apart = hero.x + hero.w <= r.x || r.x + r.w <= hero.x || hero.y + hero.h <= r.y ||
                               r.y + r.h <= hero.y;
            EXPECT_TRUE(apart) << shape << " " << other->gameObject().name;
        }
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(BattleScreen, ABannerGetsItsRoomAndCoversNoButtonOnEveryScreenShape) {
    constexpr float kBanner = 80;  // the banner's room in reference units, as the ads leave it
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{768, 1024}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        engine::Screen::SetFallbackSize(width, height);
        VideoAds::SetBannerHeight(kBanner);
        Load(5);  // offers, chest box and every button of the band shown
        screen->quaBox->gameObject().SetActive(true);
        engine::Canvas::LayoutAndDraw(nullptr);
        const float k = BattleScreenUi::CanvasScale(width, height);
        const float bannerTop = height - kBanner * k;  // screen y grows downwards
        std::vector<engine::Button*> buttons;
        screen->btnGroup->GetComponentsInChildren<engine::Button>(buttons);
        ASSERT_GE(buttons.size(), 8u);
        for (const engine::Button* button : buttons)
            EXPECT_LE(OnScreen(*button).y + OnScreen(*button).h, bannerTop + 0.5f)
                << shape << " " << button->gameObject().name << " is under the banner";
        const engine::Camera& camera = *screen->GameCamera.get();
        const float boardBottom = camera.WorldToScreen({0, BattleScreenUi::kBoardBottom, 0}).y;
        EXPECT_LE(boardBottom, height - (BattleScreenUi::kBottomBand + kBanner) * k * 0.95f) << shape;
        EXPECT_LE(OnScreen(*screen->btnPlay.get()).y + OnScreen(*screen->btnPlay.get()).h, bannerTop)
            << shape;

        // A purchase takes the banner away: the band and the board come back down.
        const float playWithBanner = OnScreen(*screen->btnPlay.get()).y;
        VideoAds::SetBannerHeight(0);
        Step();
        engine::Canvas::LayoutAndDraw(nullptr);
        EXPECT_NEAR(OnScreen(*screen->btnPlay.get()).y, playWithBanner + kBanner * k, 1) << shape;
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(BattleScreen, TapsOnTheScreenReachTheButtons) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{768, 1024}}) {
        engine::Screen::SetFallbackSize(width, height);
        User::Instance().Set(ItemID::Gold, 1000);
        Load(5);
        const size_t units = Units(CharacterSide::Player).size();
        for (const auto& button : {screen->btnBuyMeele, screen->btnShop}) {
            engine::Canvas::LayoutAndDraw(nullptr);
            const engine::Vec2 at =
                button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
            engine::Input::BeginFrame();
            engine::Input::PointerDown(at);
            engine::UiInput::Process();
            Step();
            engine::Input::BeginFrame();
            engine::Input::PointerUp(at);
            engine::UiInput::Process();
            Step();
        }
        EXPECT_EQ(Units(CharacterSide::Player).size(), units + 1) << width << "x" << height;
        EXPECT_EQ(opened.back(), PopupID::PopupShop) << width << "x" << height;
        engine::SceneManager::UnloadAll();
        engine::Input::Reset();
        engine::UiInput::Reset();
    }
}
