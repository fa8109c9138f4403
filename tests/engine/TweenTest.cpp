#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in RoutineAllocationTest.cpp
#include "support/CountingAllocator.h"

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

// A move, a local move and a scale end exactly on their targets, the move in the world and the
// local one under a moved parent; and once a finished tween's record is there to reuse, starting
// one allocates nothing (a counter pops at every coin that lands).
TEST_F(TweenFixture, TransformTweensEndOnTheirTargetsAndAllocateNothingOnceWarm) {
    auto& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({100, 0, 0});
    auto& go = GameObject::Create("Mover", &parent);
    const Vec3 target{3, -2, 0};
    struct Case {
        const char* name;
        Tween (*start)(Transform&, Vec3, float);
        Vec3 (*read)(const Transform&);
    };
    const Case cases[] = {
        {"Move", &Tweens::Move, [](const Transform& t) { return t.position(); }},
        {"MoveLocal", &Tweens::MoveLocal, [](const Transform& t) { return t.localPosition; }},
        {"Scale", &Tweens::Scale, [](const Transform& t) { return t.localScale; }},
    };
    for (const Case& c : cases) {
        c.start(go.transform(), target, 0.5f);  // warms the spare records
        Run(40);
        const long long before = AllocationCount();
        c.start(go.transform(), Vec3{target.x * 2, target.y * 2, 1}, 0.5f).SetEase(Ease::OutBack);
        EXPECT_EQ(AllocationCount() - before, 0) << c.name;
        Run(40);
        const Vec3 at = c.read(go.transform());
        EXPECT_FLOAT_EQ(at.x, target.x * 2) << c.name;
        EXPECT_FLOAT_EQ(at.y, target.y * 2) << c.name;
        EXPECT_FLOAT_EQ(at.z, 1) << c.name;
    }
}
