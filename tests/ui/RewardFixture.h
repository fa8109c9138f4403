#pragma once
// The reward flight's layer on a fresh profile in a scratch folder, stepped frame by frame at 60
// frames a second, with no scene of the game around it.
#include "engine/core/Time.h"
#include "support/BattleFixture.h"
#include "ui/FxClaimItem.h"

struct RewardFixture : BattleFixture {
    FxClaimItem* fx = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        fx = &FxClaimItem::Create();
        Step();
    }
    void TearDown() override {
        BattleFixture::TearDown();
        engine::Time::timeScale = 1;
    }
    static int Gold() { return User::Instance()[ItemID::Gold]; }
    bool Locked() const { return fx->lockUI->activeSelf(); }
};
