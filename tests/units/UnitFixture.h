#pragma once
// A small battle: the unit templates in a pooled registry (no skeletons, no pictures), units spawned
// at chosen points, frames stepped at 60 a second.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "units/BattleContext.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

struct UnitFixture : ::testing::Test {
    Vestrel::GameCore::ContentPoolable* registry = nullptr;
    int deaths[2] = {0, 0};

    virtual UnitTemplates::Options Options() const { return {false, false}; }

    void SetUp() override {
        engine::Time::Reset();
        engine::Time::timeScale = 1;
        engine::Random::Seed(7);
        PhysicsLayers::Register();
        BattleContext::Reset();
        engine::SceneManager::Register("Units", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Units");
        ILiveContentPoolable::InitAll();
        registry = &engine::GameObject::Create("Content").AddComponent<Vestrel::GameCore::ContentPoolable>(
            UnitTemplates::Entries(Options()));
        GameEvent::OnCharacterDie.Add([this](CharacterSide side) { ++deaths[static_cast<int>(side)]; });
    }
    void TearDown() override {
        ILiveContentPoolable::KillEverything();
        engine::SceneManager::UnloadAll();
        engine::Routines::Clear();
        engine::Tweens::KillAll();
        GameEvent::ClearDelegates();
        BattleContext::Reset();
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
