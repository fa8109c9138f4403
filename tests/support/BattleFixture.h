#pragma once
// A battle scene on a fresh profile in a scratch folder, stepped frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Session.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "engine/app/Frame.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"
#include "units/MainCharacter.h"

struct BattleFixture : ::testing::Test {
    engine::test::TempFolder folder;
    GameScene* screen = nullptr;
    GameManager* manager = nullptr;

    void SetUp() override {
        Session::Reset(11);
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        engine::Prefs::ResetMain();
        User::Instance().ResetForTests();
        User::Instance().Init();
    }
    void TearDown() override {
        Session::Reset();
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
    static LevelPrefab* Layout() { return engine::SceneManager::FindObjectOfType<LevelPrefab>(); }
    // The live units of a side, in order of emission.
    static std::vector<MainCharacter*> Units(CharacterSide side) {
        return Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>(
            [side](MainCharacter& unit) { return unit.characterSide == side; });
    }
    // A blow that takes all the unit's hit points, as a skill would deal it.
    static void Kill(MainCharacter& unit) {
        unit.GetHitBySkill(unit.hp(), AnimDirection{}, ItemID::None, {});
    }
    std::string Dot(int i) const { return screen->bgBall[static_cast<size_t>(i)]->picture; }
    bool BossShown(int i) const {
        return screen->bossesIcon[static_cast<size_t>(i)]->gameObject().activeSelf();
    }
};
