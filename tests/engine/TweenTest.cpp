#include <gtest/gtest.h>

#include "engine/app/Frame.h"
#include "engine/app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
struct TweenFixture : ::testing::Test {
    void SetUp() override {
        Session::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override { Session::Reset(); }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame::Step(1 / 60.f);
    }
};
}  // namespace

TEST_F(TweenFixture, LinearValueAndOneCompletion) {
    float value = -1;
    int completed = 0;
    Tweens::Value(0, 0.8f, 3, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    Run(90);
    EXPECT_NEAR(value, 0.4f, 1e-3f);
    Run(90);
    EXPECT_FLOAT_EQ(value, 0.8f);
    EXPECT_EQ(completed, 1);
    Run(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenFixture, ScaledStopsAtTimeScaleZeroUnscaledDoesNot) {
    float scaled = 0, unscaled = 0;
    Tweens::Value(0, 1, 1, [&](float v) { scaled = v; });
    Tweens::Value(0, 1, 1, [&](float v) { unscaled = v; }).Unscaled();
    Time::timeScale = 0;
    Run(30);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
}

TEST_F(TweenFixture, LinkedTweenDiesWithItsObjectAndKillCanComplete) {
    auto& go = GameObject::Create("Mover");
    Tweens::Move(go.transform(), {10, 0, 0}, 1);
    Run(30);
    EXPECT_NEAR(go.transform().position().x, 5, 0.05f);
    GameObject::Destroy(&go);
    Run(60);  // must not write into the destroyed transform
    EXPECT_EQ(Tweens::Count(), 0u);

    float value = 0;
    bool done = false;
    Tween t = Tweens::Value(0, 1, 5, [&](float v) { value = v; }).OnComplete([&] { done = true; });
    t.Kill(true);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}
