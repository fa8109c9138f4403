#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "app/Session.h"
#include "app/SplashScene.h"
#include "battle/GameScene.h"
#include "battle/Loader.h"
#include "battle/Theme_UI.h"
#include "core/GameEvent.h"
#include "core/SoundManager.h"
#include "engine/app/Frame.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/PersistentData.h"
#include "engine/tween/Tweens.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "support/PlatformTestSupport.h"

using Korvel::Core::BaseScene;
using Korvel::Core::SceneName;
using Korvel::Core::Theme;

namespace {
struct StartUpFixture : ::testing::Test {
    std::filesystem::path dataFolder;

    void SetUp() override {
        // The starts read and write a real profile, in a folder of this test's own.
        std::string pattern = (std::filesystem::temp_directory_path() / "ml-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataFolder = pattern;
        engine::PersistentData::SetFolder(dataFolder);
        engine::AtomicFile::SetSyncEnabled(false);
        Session::Reset();
        User::Instance().ResetForTests();
        Game::RegisterScenes();
        SetDay(100);
    }
    void TearDown() override {
        Session::Reset();
        engine::DeviceClock::ClearFake();
        User::Instance().ResetForTests();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }
    static void SetDay(int dayOfYear) {
        using namespace std::chrono;
        // Noon UTC of that day of 2026, local offset zero.
        const sys_days day = sys_days(year(2026) / January / 1) + days(dayOfYear - 1);
        engine::DeviceClock::SetFake(day + hours(12), seconds(0));
    }
    // Runs one start of the game, from the splash to the battle scene; returns the seconds until
    // the battle scene was ready.
    float Start() {
        engine::SceneManager::LoadSceneNow("SplashScene");
        const float begin = engine::Time::unscaledTime();
        for (int frame = 0; frame < 60 * 20; ++frame) {
            engine::Frame::Step(1 / 60.f);
            if (auto* scene = engine::SceneManager::FindObjectOfType<GameScene>(); scene && scene->ready())
                return engine::Time::unscaledTime() - begin;
        }
        ADD_FAILURE() << "the battle scene never became ready";
        return -1;
    }
};
}  // namespace

TEST_F(StartUpFixture, FirstSecondAndLaterStarts) {
    User& user = User::Instance();
    Start();
    EXPECT_EQ(user.SessionCount(), 0) << "a new profile starts at -1 and the first start makes it 0";
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level1));
    EXPECT_FALSE(user.IsCompletedTutID(TutID::Level2));
    EXPECT_EQ(user[ItemID::day_of_year], 100);
    EXPECT_EQ(user[ItemID::days_playing], 0);
    EXPECT_EQ(BaseScene::currentSceneName, SceneName::GameScene);

    // Each start is a new process: the profile comes back from its file.
    User::Instance().ResetForTests();
    Start();  // same day
    EXPECT_EQ(user.SessionCount(), 1);
    EXPECT_TRUE(user.IsCompletedTutID(TutID::Level1));
    EXPECT_TRUE(user.IsCompletedTutID(TutID::Level2));
    EXPECT_EQ(user[ItemID::days_playing], 0);

    SetDay(160);  // many days later: one more day played, not sixty
    User::Instance().ResetForTests();
    Start();
    EXPECT_EQ(user[ItemID::day_of_year], 160);
    EXPECT_EQ(user[ItemID::days_playing], 1);
}

// The splash waits for an app-open ad only while one is due: shown and closed, or none to show.
TEST_F(StartUpFixture, TheAppOpenWaitEndsWithTheAd) {
    const struct {
        const char* name;
        const char* settings;  // "" for none
        int removeAds, packs;
        float atLeast, below;
        int adsShown;
    } cases[] = {
        {"no app-open ad", "", 0, 0, 0, 0.5f, 0},
        {"shown and closed",
         R"({"closeAtEnd": true, "appOpen": {"fillRate": 1, "loadSeconds": 0.5, "videoSeconds": 1}})", 0, 0,
         1.5f, 2.5f, 1},
        {"still loading after wait_aoa", R"({"appOpen": {"fillRate": 1, "loadSeconds": 60}})", 0, 0, 6, 6.5f,
         0},
        {"ad removal", R"({"appOpen": {"fillRate": 1}})", 1, 0, 0, 0.5f, 0},
        {"a pack", R"({"appOpen": {"fillRate": 1}})", 0, 2, 0, 0.5f, 0},
    };
    for (const auto& c : cases) {
        Session::Reset();
        Game::RegisterScenes();
        User::Instance().ResetForTests();
        std::filesystem::remove(dataFolder / "UserDataPath");
        std::filesystem::remove(dataFolder / "LocalAdNetwork.json");
        if (*c.settings) std::ofstream(dataFolder / "LocalAdNetwork.json") << c.settings;
        User::Instance().Set(ItemID::RemoveAds, c.removeAds);
        User::Instance().Set(ItemID::IAP_Count, c.packs);
        engine::test::LogCapture log;
        const float seconds = Start();
        EXPECT_GE(seconds, c.atLeast) << c.name;
        EXPECT_LT(seconds, c.below) << c.name;
        EXPECT_EQ(engine::Time::timeScale, 1) << c.name;
        EXPECT_FALSE(MyGame::AdsManager::Instance()->appOpen.showing()) << c.name;
        EXPECT_EQ(log.Count("[AOA] Showing the app-open ad"), c.adsShown) << c.name;
    }
}

TEST(SplashDailyCounters, SameDayOfALaterYearCountsNothing) {
    User::Instance().ResetForTests();
    SplashScene::UpdateDailyCounters(42);
    SplashScene::UpdateDailyCounters(42);
    EXPECT_EQ(User::Instance()[ItemID::days_playing], 0);
    SplashScene::UpdateDailyCounters(43);
    EXPECT_EQ(User::Instance()[ItemID::days_playing], 1);
}

TEST_F(StartUpFixture, NoelSplashHidesNormalOnlyObjects) {
    SplashScene::editorTheme = Theme::Noel;
    engine::SceneManager::LoadSceneNow("SplashScene");
    auto& holder = engine::GameObject::Create("Decor");
    holder.SetActive(false);
    auto& normalOnly = engine::GameObject::Create("Snowless");
    auto& ui = holder.AddComponent<Theme_UI>();
    ui.themeObjectsList = {{Theme::Normal, {&normalOnly}}};
    BaseScene::currentSceneName = SceneName::SplashScene;
    BaseScene::theme = Theme::Normal;
    ui.SetActive(true);  // in the splash, the splash's own theme is taken first
    EXPECT_EQ(BaseScene::theme, Theme::Noel);
    EXPECT_FALSE(normalOnly.activeSelf());
}

TEST_F(StartUpFixture, SavedSoundSettingsApplyAtStart) {
    User::Instance().Init();
    User::Instance().SetEnableSound(false);  // in an earlier run
    SoundManager sound;                      // this launch's player starts at full volume
    Start();
    EXPECT_FLOAT_EQ(sound.player().SoundVolume(), 0.f) << "sound stays off across launches";
    EXPECT_FLOAT_EQ(sound.player().MusicVolume(), 1.f);
}
