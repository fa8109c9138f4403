/*
 * Steps the loading overlay through fixed frames of a sixtieth of a second and checks its bar,
 * label and cover and the scene it brings in. The fixture sets up a start-up state, with a blank
 * scene loaded and the splash recorded as current, then creates the loader and steps one frame
 * before the test begins. Tests call FakeLoading or LoadScene, advance time with Run and read the
 * widgets through small accessors. Scene names, the event hub, the time scale and the sweep
 * counter are static, so they outlive a single fixture object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Session.h"
#include "battle/BaseScene.h"
#include "battle/GameScene.h"
#include "battle/Loader.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "engine/app/Frame.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

using namespace Korvel::Core;

namespace {
// Counts over the whole suite and is not reset between tests, so a check has to compare it with an
// earlier reading.
int sweeps = 0;

struct LoaderFixture : ::testing::Test {
    Loader* loader = nullptr;

    static void SetUpTestSuite() {
        ILiveContentPoolable::RegisterSweep([] { ++sweeps; });
    }
    void SetUp() override {
        Session::Reset();
        engine::SceneManager::Register("GameScene", GameScene::Build);
        engine::SceneManager::Register("Blank", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Blank");
        // LoadScene copies this name to prevSceneName. Coming from the splash shows the bar and
        // the picture; coming from GameScene gives the plain reload.
        BaseScene::currentSceneName = SceneName::SplashScene;
        loader = &Loader::Create();
        engine::Frame::Step(1 / 60.f);  // Start: the loader moves to the persistent scene
    }
    void TearDown() override { Session::Reset(); }
    static void Run(float seconds) {
        // Rounding keeps the frame count right when the product falls just under a whole number:
        // 0.5 + 1/60 seconds must give 31 frames, not 30.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) engine::Frame::Step(1 / 60.f);
    }
    float bar() const { return loader->slider->value(); }
    float cover() const { return loader->splashBG->alpha; }
    const std::string& label() const { return loader->txtLoading->text; }
};
}  // namespace

TEST_F(LoaderFixture, FakeLoadingFillsToEightTenthsInThreeSeconds) {
    loader->FakeLoading();
    EXPECT_TRUE(loader->objProgress->activeSelf());
    Run(1.5f);
    EXPECT_NEAR(bar(), 0.4f, 0.02f);
    Run(1.5f);
    EXPECT_NEAR(bar(), 0.8f, 1e-4f);
    Run(1.f);
    EXPECT_NEAR(bar(), 0.8f, 1e-4f) << "the fake progress stops at 0.8";
}

TEST_F(LoaderFixture, LabelCyclesEveryFifthOfASecond) {
    loader->FakeLoading();
    const char* expected[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    for (const char* text : expected) {
        EXPECT_EQ(label(), text);
        Run(0.2f);
    }
}

TEST_F(LoaderFixture, FromTheSplashTheBarFillsThenTheCoverFadesInHalfASecond) {
    loader->FakeLoading();
    Run(0.5f);
    loader->LoadScene("GameScene");
    // No frame has run since LoadScene, so it must set up the overlay and prevSceneName before it
    // returns.
    EXPECT_TRUE(loader->objProgress->activeSelf());
    EXPECT_TRUE(loader->coverArt->activeSelf()) << "the start-up shows the splash picture";
    EXPECT_EQ(BaseScene::prevSceneName, SceneName::SplashScene);
    Run(2 / 60.f);  // the asynchronous load completes
    ASSERT_NE(engine::SceneManager::FindObjectOfType<GameScene>(), nullptr);
    Run(0.5f);
    EXPECT_GT(bar(), 0.5f);
    EXPECT_LT(bar(), 1.f);
    EXPECT_FLOAT_EQ(cover(), 1.f);
    Run(0.5f + 1 / 60.f);
    EXPECT_FLOAT_EQ(bar(), 1.f);
    EXPECT_FALSE(loader->txtLoadingRoutine) << "the label stops once the bar is full";
    Run(0.25f);
    EXPECT_NEAR(cover(), 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FALSE(loader->gameObject().activeSelf()) << "hidden after the fade";
}

TEST_F(LoaderFixture, ReloadFromTheBattleFadesInOneSecondWithoutProgress) {
    loader->LoadScene("GameScene");
    // Gets the first load out of the way: 2.1 seconds outlast the bar's second and the half-second
    // fade.
    Run(0.1f);
    Run(2.f);
    ASSERT_FALSE(loader->gameObject().activeSelf());
    BaseScene::currentSceneName = SceneName::GameScene;

    int heard = 0;
    GameEvent::OnStartGame.Add([&] { ++heard; });
    const int sweepsBefore = sweeps;
    // A Ref tests false once its object is destroyed, which a plain pointer could not show after
    // the reload.
    engine::Ref<GameScene> oldScene(engine::SceneManager::FindObjectOfType<GameScene>());
    ASSERT_TRUE(oldScene);
    Korvel::Core::Loader::Instance()->LoadScene("GameScene");
    EXPECT_TRUE(loader->gameObject().activeSelf());
    EXPECT_FALSE(loader->objProgress->activeSelf()) << "a reload never shows the progress group";
    EXPECT_FALSE(loader->coverArt->activeSelf())
        << "a plain sheet: no splash picture ghosting over the board";
    Run(2 / 60.f);
    EXPECT_FALSE(oldScene) << "the old battle scene is gone";
    EXPECT_FLOAT_EQ(cover(), 1) << "behind a cover that was opaque before it went";
    EXPECT_NE(engine::SceneManager::FindObjectOfType<GameScene>(), nullptr);
    GameEvent::OnStartGame.Invoke();
    EXPECT_EQ(heard, 0) << "the unload cleared the hub";
    EXPECT_GT(sweeps, sweepsBefore) << "the unload killed live content";
    Run(0.5f);
    EXPECT_NEAR(cover(), 0.5f, 0.05f);
    EXPECT_FALSE(loader->objProgress->activeSelf());
    Run(0.55f);
    EXPECT_FALSE(loader->gameObject().activeSelf());
    EXPECT_EQ(Loader::Instance(), loader) << "the loader survives every reload";
}

TEST_F(LoaderFixture, AnimationsRunWhileTheGameIsPaused) {
    loader->FakeLoading();
    engine::Time::timeScale = 0;
    Run(3.f);
    EXPECT_NEAR(bar(), 0.8f, 1e-3f);
    // The scale is static, so it is put back for the tests that follow.
    engine::Time::timeScale = 1;
}
