// Playback timing the game relies on: speeds scale lengths and event times, non-looping
// animations hold their last pose, looping ones report every pass (even several in one update),
// an event at the very end fires once; plus queues, notifications and going back to setup.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kUnit = R"({
  "skeleton": {"spine": "4.1.24"},
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "rotation": 5}],
  "events": {"hit": {"int": 1, "float": 0.5, "string": "slash"}, "step": {}},
  "animations": {
    "attack": {"bones": {"hand": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
               "events": [{"time": 0.4, "name": "hit"}]},
    "edge": {"bones": {"hand": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 30}]}},
             "events": [{"time": 1, "name": "hit", "int": 7, "string": "end"}, {"time": 0, "name": "step"}]},
    "idle": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 2, "x": 10}]}}},
    "blink": {"events": [{"time": 0, "name": "step"}]}
  }
})";

// A report as text, to compare whole sequences: "hit@0", "complete@1", "start attack".
std::string Text(const TrackEvent& e) {
    switch (e.type) {
        case TrackEvent::Type::Start:
            return "start " + e.animation->Name();
        case TrackEvent::Type::End:
            return "end " + e.animation->Name();
        case TrackEvent::Type::Complete:
            return "complete@" + std::to_string(e.loop);
        case TrackEvent::Type::Event:
            return std::string(e.name) + "@" + std::to_string(e.loop);
    }
    return "?";
}

class AnimState : public ::testing::Test {
protected:
    SkeletonData data = SkeletonJson::Parse(nlohmann::json::parse(kUnit), "unit.json");
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::string> seen;

    void SetUp() override {
        state.SetListener([this](const TrackEvent& e) { seen.push_back(Text(e)); });
    }
    std::vector<std::string> Step(float dt) {
        seen.clear();
        state.Update(dt);
        return seen;
    }
    float Hand() {
        state.Apply(skeleton);
        return skeleton.GetBone(1).rotation;
    }
    float RootX() {
        state.Apply(skeleton);
        return skeleton.GetBone(0).x;
    }
};

using Seq = std::vector<std::string>;

TEST_F(AnimState, SpeedScalesLengthAndEventTime) {
    // 1 s long, "hit" at 0.4 s. dt is a power of two so that the clock itself adds no error.
    const struct {
        float global, track, hitAt, completeAt;
    } cases[] = {
        {1, 1, 0.4f, 1}, {2, 1, 0.2f, 0.5f}, {1, 2, 0.2f, 0.5f}, {0.5f, 1, 0.8f, 2}, {4, 0.5f, 0.2f, 0.5f}};
    constexpr double dt = 1.0 / 128;
    for (const auto& c : cases) {
        state.SetTimeScale(c.global);
        state.SetTrackTimeScale(0, c.track);
        state.SetAnimation(0, "attack", false);
        double clock = 0, hit = -1, complete = -1;
        while (clock < 3) {
            state.Update(static_cast<float>(dt));
            clock += dt;
            for (const TrackEvent& e : state.Events()) {
                if (e.type == TrackEvent::Type::Event && hit < 0) hit = clock;
                if (e.type == TrackEvent::Type::Complete && complete < 0) complete = clock;
            }
        }
        const std::string speed = std::to_string(c.global) + " x " + std::to_string(c.track);
        EXPECT_GE(hit, c.hitAt) << speed;
        EXPECT_LT(hit, c.hitAt + dt) << speed;
        EXPECT_GE(complete, c.completeAt) << speed;
        EXPECT_LT(complete, c.completeAt + dt) << speed;
    }
}

TEST_F(AnimState, NonLoopingHoldsItsLastPoseAndReportsOnce) {
    state.SetAnimation(0, "attack", false);
    EXPECT_EQ(Step(0.5f), (Seq{"hit@0"}));
    EXPECT_NEAR(Hand(), 5 + 45, 1e-3f);
    EXPECT_EQ(Step(5), (Seq{"complete@0"}));
    EXPECT_NEAR(Hand(), 5 + 90, 1e-3f);
    EXPECT_EQ(Step(1), Seq{});
    EXPECT_NEAR(Hand(), 5 + 90, 1e-3f);
}

TEST_F(AnimState, LoopingWrapsAndReportsEveryPass) {
    state.SetAnimation(0, "attack", true);
    Seq all;
    for (int i = 0; i < 383; ++i)  // to just before 3 s
        for (const std::string& s : Step(1.f / 128)) all.push_back(s);
    EXPECT_EQ(all, (Seq{"hit@0", "complete@0", "hit@1", "complete@1", "hit@2"}));
    EXPECT_NEAR(state.Current(0)->AnimationTime(), 383.f / 128 - 2, 1e-4f);
    EXPECT_NEAR(Hand(), 5 + 90 * (383.f / 128 - 2), 1e-2f);
}

TEST_F(AnimState, EventAtTheEndFiresOncePerPass) {
    state.SetAnimation(0, "edge", false);
    EXPECT_EQ(Step(1), (Seq{"step@0", "hit@0", "complete@0"}));
    EXPECT_EQ(Step(1), Seq{});

    state.SetAnimation(0, "edge", true);
    EXPECT_EQ(Step(0.5f), (Seq{"step@0"}));
    // The end of one pass and the start of the next fall on the same instant, in that order.
    EXPECT_EQ(Step(0.5f), (Seq{"hit@0", "complete@0", "step@1"}));
    EXPECT_EQ(Step(0.5f), Seq{});
    EXPECT_EQ(Step(0.5f), (Seq{"hit@1", "complete@1", "step@2"}));
}

TEST_F(AnimState, LargeStepReportsEveryPassItCrosses) {
    state.SetAnimation(0, "attack", true);
    EXPECT_EQ(Step(3.5f),
              (Seq{"hit@0", "complete@0", "hit@1", "complete@1", "hit@2", "complete@2", "hit@3"}));
    EXPECT_NEAR(state.Current(0)->AnimationTime(), 0.5f, 1e-4f);
}

TEST_F(AnimState, HugeStepsAndZeroLengthLoopsStayBounded) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    state.SetAnimation(0, "attack", true);
    state.Update(1e6f);
    EXPECT_LE(state.Events().size(), 2u * AnimationState::kMostLoopsPerUpdate + 1);  // + its start
    EXPECT_EQ(state.Events().back().loop, 999999) << "the latest passes are the ones kept";
    EXPECT_TRUE(Log::Contains("unit.json: animation \"attack\" passed more loops in one update"));
    Log::SetCapture(false);

    // Nothing to loop over: reported once, like a non-looping animation.
    state.SetAnimation(0, "blink", true);
    EXPECT_EQ(Step(10), (Seq{"step@0", "complete@0"}));
    EXPECT_EQ(Step(10), Seq{});
}

TEST_F(AnimState, EventsCarryTheirValues) {
    state.SetAnimation(0, "edge", false);
    state.Update(2);
    const TrackEvent* hit = nullptr;
    for (const TrackEvent& e : state.Events())
        if (e.name == "hit") hit = &e;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->intValue, 7);             // the key's own
    EXPECT_FLOAT_EQ(hit->floatValue, 0.5f);  // the event's default
    EXPECT_EQ(hit->stringValue, "end");
    EXPECT_FLOAT_EQ(hit->time, 1);
    EXPECT_EQ(hit->animation->Name(), "edge");

    // What the game asks before playing: how long, and when the hit lands.
    const Animation& attack = *data.FindAnimation("attack");
    EXPECT_FLOAT_EQ(attack.Duration(), 1);
    EXPECT_FLOAT_EQ(*attack.FirstEventTime("hit"), 0.4f);
    EXPECT_FALSE(attack.FirstEventTime("step").has_value());
    EXPECT_EQ(data.FindAnimation("edge")->EventTimes("step"), std::vector<float>{0});
}

TEST_F(AnimState, ReplacingAndClearingReportEndAndRestoreTheSetupPose) {
    state.SetAnimation(0, "idle", true);
    state.Update(1);
    EXPECT_NEAR(RootX(), 5, 1e-4f);
    seen.clear();
    state.SetAnimation(0, "attack", false);
    EXPECT_EQ(seen, (Seq{"end idle", "start attack"}));
    state.Update(1);
    EXPECT_FLOAT_EQ(RootX(), 0) << "idle's translation does not linger under attack";
    EXPECT_NEAR(Hand(), 95, 1e-3f);

    seen.clear();
    state.ClearTracks();
    EXPECT_EQ(seen, (Seq{"end attack"}));
    EXPECT_FLOAT_EQ(Hand(), 5);
    EXPECT_EQ(state.Current(0), nullptr);
}

TEST_F(AnimState, PolledEventsMatchTheListenerUntilTheNextUpdate) {
    state.SetAnimation(0, "attack", true);
    state.Update(1.5f);
    Seq polled;
    for (const TrackEvent& e : state.Events()) polled.push_back(Text(e));
    EXPECT_EQ(polled, (Seq{"start attack", "hit@0", "complete@0", "hit@1"}));
    state.Update(0.1f);
    EXPECT_TRUE(state.Events().empty());
}

TEST_F(AnimState, QueuedAnimationsTakeOverOnTime) {
    // Non-looping: at its end, with the rest of the step carried into the next one.
    state.SetAnimation(0, "attack", false);
    state.AddAnimation(0, "idle", true);
    state.Update(0.75f);
    EXPECT_EQ(Step(0.5f), (Seq{"complete@0", "end attack", "start idle"}));
    EXPECT_NEAR(state.Current(0)->trackTime, 0.25, 1e-6);

    // Looping: at the end of the pass in progress.
    state.SetAnimation(0, "attack", true);
    state.Update(1.3f);
    state.AddAnimation(0, "edge", false);
    EXPECT_EQ(Step(0.6f), (Seq{"hit@1"}));
    EXPECT_EQ(Step(0.2f), (Seq{"complete@1", "end attack", "start edge", "step@0"}));

    // A positive delay counts from the previous one's start.
    state.SetAnimation(0, "attack", false);
    state.AddAnimation(0, "idle", true, 0.3f);
    EXPECT_EQ(Step(0.35f), (Seq{"end attack", "start idle"}));
}

TEST_F(AnimState, ListenerMayStartTheNextAnimation) {
    state.SetListener([this](const TrackEvent& e) {
        seen.push_back(Text(e));
        if (e.type == TrackEvent::Type::Complete && e.animation->Name() == "attack")
            state.SetAnimation(0, "idle", true);
    });
    state.SetAnimation(0, "attack", false);
    EXPECT_EQ(Step(1.2f), (Seq{"hit@0", "complete@0", "end attack", "start idle"}));
    EXPECT_EQ(state.Current(0)->animation->Name(), "idle");
}

TEST_F(AnimState, ListenerThatNeverLetsGoIsCut) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    state.SetListener([this](const TrackEvent& e) {
        if (e.type == TrackEvent::Type::Start) state.SetAnimation(0, "attack", false);
    });
    EXPECT_TRUE(state.SetAnimation(0, "attack", false));
    EXPECT_TRUE(Log::Contains("animation listener keeps causing new reports"));
    Log::SetCapture(false);
}

TEST_F(AnimState, BadRequestsChangeNothing) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    state.SetAnimation(0, "attack", false);
    EXPECT_FALSE(state.SetAnimation(0, "dance", false));
    EXPECT_TRUE(Log::Contains("unit.json: animation \"dance\" not found"));
    EXPECT_FALSE(state.AddAnimation(0, "dance", false));
    EXPECT_FALSE(state.SetAnimation(-1, "attack", false));
    EXPECT_FALSE(state.SetAnimation(AnimationState::kMaxTracks, "attack", false));
    EXPECT_EQ(state.Current(0)->animation->Name(), "attack");

    // Time never runs backwards, whatever dt or speed it is given.
    state.Update(0.5f);
    for (const float dt : {-1.f, NAN, INFINITY}) state.Update(dt);
    state.SetTimeScale(-2);
    EXPECT_EQ(state.TimeScale(), 0);
    state.Update(1);
    EXPECT_NEAR(state.Current(0)->trackTime, 0.5, 1e-6);
    Log::SetCapture(false);
}

TEST_F(AnimState, HigherTracksOverrideLowerOnes) {
    state.SetAnimation(0, "attack", false);
    state.SetAnimation(1, "edge", false);
    state.Update(1);
    EXPECT_NEAR(Hand(), 5 + 30, 1e-3f);
    state.ClearTrack(1);
    EXPECT_NEAR(Hand(), 5 + 90, 1e-3f);
}

}  // namespace
}  // namespace engine
