#pragma once
// An empty scene with one component to run routines on, stepped at 60 frames a second, on a fresh
// engine session (engine::Session::Reset) around every test.
#include <gtest/gtest.h>

#include "engine/app/Frame.h"
#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

struct RoutineFixture : ::testing::Test {
    struct Host : engine::Component {};
    Host* host = nullptr;
    void SetUp() override {
        engine::Session::Reset();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        host = &engine::GameObject::Create("Host").AddComponent<Host>();
    }
    void TearDown() override { engine::Session::Reset(); }
    // Steps frames of 1/60 s until `done` or `limit` frames; returns the frames stepped.
    static int StepUntil(const bool& done, int limit = 1000) {
        int frames = 0;
        while (!done && frames < limit) {
            engine::Frame::Step(1 / 60.f);
            ++frames;
        }
        return frames;
    }
};
