#pragma once
// A battle scene on a fresh profile in a scratch folder, stepped frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "../engine/PlatformTestSupport.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "core/GameEvent.h"
#include "engine/core/Frame.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "profile/User.h"

struct BattleFixture : ::testing::Test {
    engine::test::TempFolder folder;
    GameScene* screen = nullptr;
    GameManager* manager = nullptr;

    void SetUp() override {
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        engine::Prefs::ResetMain();
        User::Instance().ResetForTests();
        User::Instance().Init();
        engine::Random::Seed(11);
        engine::Time::Reset();
        GameManager::isWinning = true;
        GameManager::isPlayLevelBonus = false;
        GameManager::hasLivingUnit = {};
        GameScene::check_internet = false;
    }
    void TearDown() override {
        engine::SceneManager::UnloadAll();
        engine::Routines::Clear();
        engine::Tweens::KillAll();
        GameEvent::ClearDelegates();
        GameManager::hasLivingUnit = {};
        GameScene::check_internet = false;
        engine::Prefs::ResetMain();
    }
    // Loads the battle scene at `level` and runs its first frame (the scene and board start).
    void Load(int level = 0) {
        User::Instance().Set(ItemID::PlayingLevel, level);
        engine::SceneManager::Register("GameScene", GameScene::Build);
        engine::SceneManager::LoadSceneNow("GameScene");
        Step();
        screen = GameScene::main();
        manager = GameManager::Instance();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(manager, nullptr);
    }
    static void Step() { engine::Frame::Step(1 / 60.f); }
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Step();
    }
    static int Level() { return User::Instance()[ItemID::PlayingLevel]; }
    std::string Dot(int i) const { return screen->bgBall[static_cast<size_t>(i)]->picture; }
    bool BossShown(int i) const {
        return screen->bossesIcon[static_cast<size_t>(i)]->gameObject().activeSelf();
    }
};
