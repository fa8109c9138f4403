#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/AppFocusManager.h"
#include "core/PopupID.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Button.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "profile/VideoAds.h"
#include "services/AdBannerView.h"
#include "services/AdShowcaseScreen.h"
#include "services/AdsManager.h"
#include "services/LocalAdSettings.h"
#include "support/PlatformTestSupport.h"
#include "ui/PopupManager.h"

using MyGame::AdsManager;

namespace {
struct AdsFixture : ::testing::Test {
    engine::test::TempFolder folder;
    int paid = 0, failed = 0;

    void SetUp() override {
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        User::Instance().ResetForTests();
        User::Instance().Init();
        User::Instance().SetEnableMusic(true);
        User::Instance().SetEnableSound(true);
        Session::Reset();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        AppFocusManager::Reset();
    }
    void TearDown() override {
        AppFocusManager::Reset();
        Session::Reset();
        VideoAds::showVideoReward = nullptr;
        VideoAds::tryToShowInterstitial = nullptr;
    }
    AdsManager& Manager() {
        auto& ads = engine::GameObject::Create("Managers").AddComponent<AdsManager>();
        ads.Init();
        return ads;
    }
    void Ask(AdLocation location = AdLocation::BuyMeele) {
        VideoAds::ShowVideoReward(
            location, [this] { ++paid; }, [this] { ++failed; });
    }
    // The player's close button, which shows once the video has run its length.
    static bool PressClose() {
        AdsManager* ads = AdsManager::Instance();
        MyGame::AdShowcaseScreen* screen = ads && ads->network() ? ads->network()->screen() : nullptr;
        if (!screen || !screen->shown() || !screen->closeButton()->activeSelf()) return false;
        screen->closeButton()->GetComponent<engine::Button>()->Click();
        return true;
    }
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::Frame::Step(1 / 60.f);
    }
};
}  // namespace

TEST_F(AdsFixture, WithoutTheManagerNoVideoIsReady) {
    Ask();
    EXPECT_EQ(failed, 1) << "the caller shows its notice at once";
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(VideoAds::TryToShowInterstitial("PopupCard"));
}

TEST_F(AdsFixture, ALocalVideoPaysAfterASecondWithTheGamePausedAndMuted) {
    AdsManager& ads = Manager();
    Ask();
    EXPECT_TRUE(ads.isRewardShowing);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the game stops while the video plays";
    EXPECT_FALSE(User::Instance().EnableMusic());
    EXPECT_FALSE(User::Instance().EnableSound());
    Run(0.5f);
    EXPECT_EQ(paid, 0) << "still watching";
    EXPECT_FALSE(PressClose()) << "no close button before the reward";
    Run(0.6f);
    EXPECT_EQ(engine::Time::timeScale, 0) << "paused until the player closes the ad";
    ASSERT_TRUE(PressClose());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0) << "the close after the reward is no failure";
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(User::Instance().EnableMusic()) << "the player's settings come back";
    EXPECT_TRUE(User::Instance().EnableSound());
    EXPECT_EQ(ads.rewardedLoc, AdLocation::None);
    Run(2);
    EXPECT_EQ(paid, 1) << "paid once";
}

TEST_F(AdsFixture, AVideoEndingUnderAPausingPopupLeavesTheClockStopped) {
    Manager();
    auto& popups = Korvel::Core::PopupManager::Create(
        {{PopupID::PopupPause, {"Pause", [](engine::GameObject& root) {
                                    root.AddComponent<Korvel::Core::Popup>().isPause = true;
                                }}}});
    popups.OpenPopup<Korvel::Core::Popup>(PopupID::PopupPause);
    Ask();
    Run(1.2f);
    ASSERT_TRUE(PressClose());
    ASSERT_EQ(paid, 1);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the popup's pause holds after the ad";
    popups.GetPopup(PopupID::PopupPause)->isPause = false;
    Ask();
    Run(1.2f);
    ASSERT_TRUE(PressClose());
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(AdsFixture, AFailingBackEndFailsAtOnceAndChangesNothing) {
    AdsManager::localVideo = AdsManager::LocalVideo::Fail;
    User::Instance().SetEnableSound(false);
    Manager();
    Ask();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(User::Instance().EnableMusic());
    EXPECT_FALSE(User::Instance().EnableSound()) << "a setting that was off stays off";
    Run(2);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsFixture, ASecondRequestDuringAVideoReplacesTheFirst) {
    Manager();
    int firstPaid = 0;
    VideoAds::ShowVideoReward(AdLocation::Spin, [&] { ++firstPaid; }, {});
    Run(0.5f);
    Ask();
    Run(1.2f);
    PressClose();
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(paid, 1) << "one video, one reward";
}

TEST_F(AdsFixture, ARewardAfterASceneChangePaysNothing) {
    engine::SceneManager::DontDestroyOnLoad(Manager().gameObject());  // it lives for the process
    Ask();
    engine::SceneManager::LoadSceneNow("Empty");
    Run(1.2f);
    PressClose();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(engine::Time::timeScale, 1) << "the game is not left paused";
}

TEST_F(AdsFixture, InterstitialsKeepTheirPacing) {
    AdsManager& ads = Manager();
    User& user = User::Instance();
    int shown = 0, closed = 0, refused = 0;
    const auto ask = [&] {
        const bool asked = VideoAds::TryToShowInterstitial(
            "spin_no_thank", [&] { ++closed; }, [&] { ++refused; });
        shown += asked;
        return asked;
    };
    user.Set(ItemID::PlayingLevel, 5);
    EXPECT_FALSE(ask()) << "not within the first interCooldown seconds of the app";
    Run(31);
    const struct {
        int level, removeAds, packs;
        bool shows;
    } cases[] = {{2, 0, 0, false}, {5, 1, 0, false}, {5, 0, 1, false}, {3, 0, 0, true}};
    for (auto c : cases) {
        user.Set(ItemID::PlayingLevel, c.level);
        user.Set(ItemID::RemoveAds, c.removeAds);
        user.Set(ItemID::IAP_Count, c.packs);
        EXPECT_EQ(ask(), c.shows) << c.level << " " << c.removeAds << " " << c.packs;
    }
    EXPECT_EQ(ads.adLocation, "spin_no_thank");
    EXPECT_TRUE(ads.isInterShowing);
    EXPECT_EQ(engine::Time::timeScale, 0);
    Run(1.1f);
    ASSERT_TRUE(PressClose());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.isInterShowing);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(User::Instance().EnableMusic());
    EXPECT_FALSE(ask()) << "the cooldown counts from the close";
    Run(31);
    EXPECT_TRUE(ask()) << "the next interstitial was loaded after the close";
    EXPECT_EQ(refused, 5);
    EXPECT_EQ(shown, 2);
}

TEST_F(AdsFixture, ClosingAVideoEarlyFailsTheOfferAndPaysNothing) {
    AdsManager& ads = Manager();

    User::Instance().SetEnableSound(false);
    Ask();
    Run(0.5f);
    engine::Input::Back();  // the player's back key, before the reward
    Run(1 / 60.f);
    engine::Input::BeginFrame();
    EXPECT_FALSE(ads.network()->Showing());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 1) << "the caller shows RETRY";
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(User::Instance().EnableMusic());
    EXPECT_FALSE(User::Instance().EnableSound()) << "the player's own settings, not both on";

    Ask();  // the next video was loaded after the close
    Run(1.1f);
    EXPECT_TRUE(ads.network()->RewardEarned());
    ASSERT_TRUE(PressClose());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 1) << "a close after the reward is no failure";
}

TEST_F(AdsFixture, FailedLoadsAreTriedAgainThreeSecondsLater) {
    engine::test::WriteFile(folder / "LocalAdNetwork.json", R"({"rewarded": {"loadFailures": 2}})");
    engine::test::LogCapture log;
    Manager();
    Ask();
    EXPECT_EQ(failed, 1) << "the first load failed: no video yet";
    Run(3.1f);
    Ask();
    EXPECT_EQ(failed, 2);
    Run(3.1f);
    Ask();
    EXPECT_EQ(failed, 2) << "the third load filled";
    EXPECT_EQ(log.Count("[Video] OnRewardedAdLoadFailedEvent"), 2);
    EXPECT_EQ(log.Count("OnRewardedAdFailedEvent adUnitId = local-rewarded; errorCode = -5001"), 2);
}

TEST_F(AdsFixture, TheNetworkFollowsItsSettingsFile) {
    engine::test::WriteFile(
        folder / "LocalAdNetwork.json",
        R"({"networkName": "Ours", "units": {"rewarded": "rv-7", "banner": "local-banner"},
                                "rewarded": {"videoSeconds": 2, "revenue": 0.5}})");
    std::vector<std::string> impressions;
    UserAnalytics::onAdImpression = [&](std::string_view source, std::string_view unit,
                                        std::string_view format, double value) {
        impressions.push_back(std::string(source) + " " + std::string(unit) + " " + std::string(format) +
                              " " + std::to_string(value));
    };
    AdsManager& ads = Manager();
    EXPECT_EQ(ads.adsRVId, "rv-7");
    Ask();
    Run(1.5f);
    EXPECT_EQ(paid, 0) << "a two-second video";
    Run(0.6f);
    PressClose();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(impressions,
              (std::vector<std::string>{"Ours local-banner BANNER 0.010000", "Ours rv-7 REWARDED 0.500000"}))
        << "the banner shown at start-up, then the video";
    UserAnalytics::Disconnect();
}

TEST_F(AdsFixture, TheBannerShowsAndTakesItsRoomOnlyForPlayersWhoMaySeeAds) {
    const struct {
        const char* settings;
        int removeAds, packs;
        bool shows;
    } cases[] = {{R"({"units": {"banner": "ban-1"}})", 0, 0, true},
                 {R"({"units": {"banner": "ban-1"}})", 1, 0, false},
                 {R"({"units": {"banner": "ban-1"}})", 0, 2, false},
                 {"{}", 0, 0, false}};  // no banner unit is set unless the settings name one
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + std::to_string(c.removeAds) + " " +
                     std::to_string(c.packs));
        engine::test::WriteFile(folder / "LocalAdNetwork.json", c.settings);
        User::Instance().Set(ItemID::RemoveAds, c.removeAds);
        User::Instance().Set(ItemID::IAP_Count, c.packs);
        AdsManager& ads = Manager();
        Run(0.1f);
        const MyGame::AdBannerView* view = ads.network()->banner();
        EXPECT_EQ(view && view->shown(), c.shows);
        EXPECT_EQ(VideoAds::BannerHeight(),
                  c.shows ? MyGame::AdBannerView::kHeight + MyGame::AdBannerView::kGap : 0);
        if (c.shows) {
            VideoAds::HideBanner();  // as the broker does when it grants a pack
            EXPECT_FALSE(view->shown()) << "a pack takes the banner away at once";
            EXPECT_EQ(VideoAds::BannerHeight(), 0);
        }
        engine::GameObject::DestroyImmediate(&ads.gameObject());
    }
}

TEST_F(AdsFixture, ComingBackToTheAppShowsAnAppOpenAdOnlyLongAfterTheLastAd) {
    engine::test::WriteFile(folder / "LocalAdNetwork.json", R"({"appOpen": {"fillRate": 1}})");
    engine::test::LogCapture log;
    AdsManager& ads = Manager();
    const auto backToTheApp = [] {
        AppFocusManager::OnApplicationPause(true);
        AppFocusManager::OnApplicationPause(false);
    };
    backToTheApp();
    EXPECT_EQ(log.Count("[AOA] Showing the app-open ad"), 0) << "within 3 s of the app's start";
    Run(3.5f);
    backToTheApp();
    EXPECT_EQ(log.Count("isInterShowing False isRewardShowing False"), 1);
    EXPECT_EQ(log.Count("[AOA] Showing the app-open ad"), 1);
    EXPECT_EQ(engine::Time::timeScale, 0) << "paused behind it";
    Run(1.1f);
    ASSERT_TRUE(PressClose());
    EXPECT_EQ(engine::Time::timeScale, 1);
    Run(1);
    backToTheApp();
    EXPECT_EQ(log.Count("[AOA] Showing the app-open ad"), 1) << "within 3 s of the last ad";
    User::Instance().Set(ItemID::RemoveAds, 1);
    Run(3.5f);
    backToTheApp();
    EXPECT_EQ(log.Count("[AOA] Showing the app-open ad"), 1) << "none after ad removal";
    EXPECT_FALSE(ads.appOpen.showing());
}

TEST(LocalAdSettingsTest, ABadFileNamesItsKeyAndKeepsTheDefaults) {
    const struct {
        const char* text;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"rewarded": {"fillRate": 0.25}})", ""},
        {R"({"rewarded": {"fillRate": 2}})", "rewarded.fillRate"},
        {R"({"interstitial": {"loadSeconds": "soon"}})", "interstitial.loadSeconds is not a number"},
        {R"({"units": {"banner": 5}})", "units.banner is not a text"},
        {R"({"banner": []})", "banner is not an object"},
        {"{", "ads.json"},
    };
    for (const auto& c : cases) {
        std::string error;
        const MyGame::LocalAdSettings s = MyGame::LocalAdSettings::Parse(c.text, "ads.json", &error);
        if (*c.error == 0) {
            EXPECT_EQ(error, "") << c.text;
            EXPECT_EQ(s.Of(MyGame::AdFormat::Rewarded).fillRate, 0.25);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("ads.json"), std::string::npos) << error;
            EXPECT_EQ(s.Of(MyGame::AdFormat::Rewarded).fillRate, 1) << "the defaults serve";
        }
    }
}

TEST(PopupIDTest, NumbersAreTheStoredOnes) {
    const std::pair<PopupID, int> cases[] = {
        {PopupID::PopupComingSoon, 0}, {PopupID::PopupSetting, 8},       {PopupID::PopupSpin, 21},
        {PopupID::PopupNotice, 39},    {PopupID::PopupConQua, 43},       {PopupID::PopupEvovleDone, 47},
        {PopupID::PopupCheat, 50},     {PopupID::PopupInAppBuyUnit, 53}, {PopupID::None, 55}};
    for (auto [id, number] : cases) EXPECT_EQ(static_cast<int>(id), number) << ToString(id);
    EXPECT_EQ(ToString(PopupID::PopupCollection), "PopupCollection");
    EXPECT_EQ(ToString(static_cast<PopupID>(56)), "");
}
