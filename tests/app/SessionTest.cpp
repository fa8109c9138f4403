#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/SplashScene.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "services/AdsManager.h"
#include "ui/PopupSpin.h"
#include "units/BattleContext.h"

using Korvel::Core::SceneState;
using Korvel::Core::Theme;

// What one session leaves in the statics of every layer is gone for the next: a bonus level still
// armed, a video set to fail, a remote switch turned off, the Christmas theme, a hub listener.
TEST(Session, ResetPutsTheGameStaticsOfEveryLayerBack) {
    GameManager::isWinning = false;
    GameManager::isPlayLevelBonus = true;
    GameManager::cheatBonusLevel = 12;
    GameScene::check_internet = true;
    GameScene::show_skill = false;
    GameScene::connectionCheckUrl = "http://127.0.0.1:1/";
    GameScene::tutorialHandlesBuyButtons = true;
    PopupSpin::show_bonus_level = false;
    MyGame::AdsManager::localVideo = MyGame::AdsManager::LocalVideo::Fail;
    SplashScene::editorTheme = Theme::Noel;
    SceneState::theme = Theme::Noel;
    BattleContext::waitDuration = 3;
    BattleContext::gameState = [] { return GameState::Lose; };
    GameEvent::OnStartGame.Add([] {});

    Session::Reset();

    EXPECT_TRUE(GameManager::isWinning);
    EXPECT_FALSE(GameManager::isPlayLevelBonus);
    EXPECT_EQ(GameManager::cheatBonusLevel, -1);
    EXPECT_EQ(PopupSpin::cheatLevelBonus, -1) << "the spin's alias of the same value";
    EXPECT_FALSE(GameScene::check_internet);
    EXPECT_TRUE(GameScene::show_skill);
    EXPECT_EQ(GameScene::connectionCheckUrl, "https://www.google.com/generate_204");
    EXPECT_FALSE(GameScene::tutorialHandlesBuyButtons);
    EXPECT_TRUE(PopupSpin::show_bonus_level);
    EXPECT_EQ(MyGame::AdsManager::localVideo, MyGame::AdsManager::LocalVideo::Success);
    EXPECT_EQ(SplashScene::editorTheme, Theme::Normal);
    EXPECT_EQ(SceneState::theme, Theme::Normal);
    EXPECT_EQ(BattleContext::waitDuration, 0);
    EXPECT_EQ(BattleContext::State(), GameState::Playing) << "no board controller's state is read";
    EXPECT_EQ(GameEvent::ListenerCount(), 0u);
}

// Set once for the run (simulation leaves out pictures), like the content: a reset keeps it.
TEST(Session, ResetKeepsHowUnitTemplatesAreBuilt) {
    GameScene::unitOptions = {false, false};
    Session::Reset();
    EXPECT_FALSE(GameScene::unitOptions.skeletons);
    GameScene::unitOptions = {};
}
