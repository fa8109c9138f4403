#pragma once
// A small battle: the unit templates in a pooled registry (no skeletons, no pictures), units spawned
// at chosen points, frames stepped at 60 a second.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Session.h"
#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

struct UnitFixture : ::testing::Test {
    Vestrel::GameCore::ContentPoolable* registry = nullptr;
    int deaths[2] = {0, 0};

    virtual UnitTemplates::Options Options() const { return {false, false}; }

    void SetUp() override {
        Session::Reset(7);
        PhysicsLayers::Register();
        engine::SceneManager::Register("Units", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Units");
        registry = &engine::GameObject::Create("Content").AddComponent<Vestrel::GameCore::ContentPoolable>(
            UnitTemplates::Entries(Options()));
        GameEvent::OnCharacterDie.Add([this](CharacterSide side) { ++deaths[static_cast<int>(side)]; });
    }
    void TearDown() override { Session::Reset(); }
    // Every attack variant of natural length D with its hit moment at E, reaching across the board
    // (and dealing `dmg` when it is above 0); every idle variant of length I.
    static void SetTimings(MainCharacter& unit, float D, float E, float I, int dmg = 0) {
        for (AnimInfo& info : unit.data->animInfos)
            for (AnimData& variant : info.animDatas) {
                variant.timeScale = 1;
                if (info.id == AnimID::Attack) {
                    variant.duration = D;
                    variant.animEventNormal = E;
                    variant.attackRange = 30;
                    if (dmg > 0) variant.dmg = dmg;
                }
                if (info.id == AnimID::Idle) variant.duration = I;
            }
    }
    static MainCharacter* Spawn(ItemID id, float x, float y, CharacterSide side) {
        return UnitTemplates::Spawn(id, {x, y, 0}, side);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Frame::Step(1 / 60.f);
    }
    static void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    static void StartBattle() { GameEvent::OnStartGame.Invoke(); }
};
