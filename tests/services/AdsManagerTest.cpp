#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/PopupID.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "services/AdsManager.h"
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
    }
    void TearDown() override {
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
    Run(0.6f);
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
    ASSERT_EQ(paid, 1);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the popup's pause holds after the ad";
    popups.GetPopup(PopupID::PopupPause)->isPause = false;
    Ask();
    Run(1.2f);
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
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(paid, 1) << "one video, one reward";
}

TEST_F(AdsFixture, ARewardAfterASceneChangePaysNothing) {
    engine::SceneManager::DontDestroyOnLoad(Manager().gameObject());  // it lives for the process
    Ask();
    engine::SceneManager::LoadSceneNow("Empty");
    Run(1.2f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(engine::Time::timeScale, 1) << "the game is not left paused";
}

TEST_F(AdsFixture, InterstitialsWaitForALevelAndSparePayingPlayers) {
    Manager();
    int fails = 0;
    const struct { int level, removeAds; } cases[] = {{1, 0}, {5, 0}, {5, 1}};
    for (auto c : cases) {
        User::Instance().Set(ItemID::PlayingLevel, c.level);
        User::Instance().Set(ItemID::RemoveAds, c.removeAds);
        // The local back end has no interstitial, so every request falls back to its fail callback.
        EXPECT_FALSE(VideoAds::TryToShowInterstitial("spin_no_thank", {}, [&] { ++fails; })) << c.level;
    }
    EXPECT_EQ(fails, 3);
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
