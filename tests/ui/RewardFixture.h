#pragma once
// A fresh profile in a scratch folder and the reward flight's layer, stepped frame by frame at 60
// frames a second, with no scene of the game around them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEvent.h"
#include "engine/app/Frame.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"
#include "ui/FxClaimItem.h"

struct RewardFixture : ::testing::Test {
    engine::test::TempFolder folder;
    FxClaimItem* fx = nullptr;

    void SetUp() override {
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        engine::Prefs::ResetMain();
        User::Instance().ResetForTests();
        User::Instance().Init();
        engine::Time::Reset();
        fx = &FxClaimItem::Create();
        Step();
    }
    void TearDown() override {
        engine::SceneManager::UnloadAll();
        engine::Routines::Clear();
        engine::Tweens::KillAll();
        GameEvent::ClearDelegates();
        engine::Time::timeScale = 1;
        engine::Prefs::ResetMain();
    }
    static void Step() { engine::Frame::Step(1 / 60.f); }
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Step();
    }
    static int Gold() { return User::Instance()[ItemID::Gold]; }
    bool Locked() const { return fx->lockUI->activeSelf(); }
};
