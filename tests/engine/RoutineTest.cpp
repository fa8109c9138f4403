/*
 * Runs coroutines on a component in an empty scene and steps frames by hand to pin down when waits
 * end, what stops a routine and how soon it goes on. StartCoroutine runs a body at once up to its
 * first wait, and Frame::Step moves it on from there, so the tests can count frames exactly.
 * Routines report back through references to test locals or component members, which must stay
 * alive while frames are stepped. The absolute checks on Routines::Count() rely on the fixture's
 * fresh session.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RoutineFixture.h"

#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// The time is written before the flag, so a test that steps until the flag is set finds the time
// already filled in.
Routine WaitThenSet(WaitSeconds wait, bool& flag, float& at) {
    co_await wait;
    at = Time::unscaledTime();
    flag = true;
}
}  // namespace

TEST_F(RoutineFixture, WaitLastsUntilItsTimeHasPassed) {
    bool done = false;
    float at = 0;
    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.5f), done, at));
    StepUntil(done);
    // At 60 frames a second 0.5 s is 30 frames. The upper bound leaves one more frame, and 1e-4
    // absorbs the rounding of summed 1/60 steps.
    EXPECT_GE(at, 0.5f - 1e-4f);
    EXPECT_LT(at, 0.5f + 1 / 60.f + 1e-4f);
}

TEST_F(RoutineFixture, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    bool scaled = false, real = false;
    float at = 0, atReal = 0;
    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.2f), scaled, at));
    host->StartCoroutine(WaitThenSet(Wait::RealSeconds(0.2f), real, atReal));
    Time::timeScale = 0;
    // 60 frames are one real second, five times the 0.2 s wait, so the scaled wait is held by the
    // zero scale and not by lack of time.
    for (int i = 0; i < 60; ++i) Frame::Step(1 / 60.f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    Time::timeScale = 1;
    StepUntil(scaled);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineFixture, StoppedWithItsComponent) {
    bool done = false;
    float at = 0;
    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.1f), done, at));
    EXPECT_EQ(Routines::Count(), 1u);
    // No frame is stepped between the two calls, so the stop has to come from the disable itself
    // and re-enabling must not bring the routine back.
    host->SetEnabled(false);
    host->SetEnabled(true);
    for (int i = 0; i < 30; ++i) Frame::Step(1 / 60.f);
    EXPECT_FALSE(done) << "disabling the component stops its routines for good";
    EXPECT_EQ(Routines::Count(), 0u);

    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.1f), done, at));
    GameObject::Destroy(&host->gameObject());
    for (int i = 0; i < 30; ++i) Frame::Step(1 / 60.f);
    EXPECT_FALSE(done);
    EXPECT_EQ(Routines::Count(), 0u);
}

namespace {
Routine Immediate() { co_return; }
}  // namespace

// The routine list is looked through on a disable only when the component has routines in it: one
// started after others on it finished at once, ran out or were stopped must still stop with it.
TEST_F(RoutineFixture, StoppedWithItsComponentAfterItsEarlierRoutinesEnded) {
    bool done = false, other = false;
    float at = 0;
    host->StartCoroutine(Immediate());
    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.05f), done, at));
    StepUntil(done);
    const RoutineHandle stopped = host->StartCoroutine(WaitThenSet(Wait::Seconds(5), done, at));
    host->StopCoroutine(stopped);
    EXPECT_EQ(Routines::Count(), 0u);
    auto& elsewhere = GameObject::Create("Elsewhere").AddComponent<Host>();
    elsewhere.StartCoroutine(WaitThenSet(Wait::Seconds(0.1f), other, at));
    // The second routine left this flag true; it is cleared so that the final check speaks only of
    // the last routine.
    done = false;
    host->StartCoroutine(WaitThenSet(Wait::Seconds(0.1f), done, at));
    host->SetEnabled(false);
    for (int i = 0; i < 30; ++i) Frame::Step(1 / 60.f);
    EXPECT_FALSE(done) << "the last routine stopped with its component";
    EXPECT_TRUE(other) << "another component's routine runs on";
}

namespace {
Routine Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await Wait::NextFrame();
    log.push_back(2);
}
// `self` is a reference because the body first runs inside StartCoroutine, before the caller has
// assigned the handle. By the time it is read, two waits later, it holds the real one.
Routine Outer(std::vector<int>& log, RoutineFixture::Host& host, RoutineHandle& self) {
    log.push_back(0);
    co_await Inner(log);
    log.push_back(3);
    co_await Wait::NextFrame();
    host.StopCoroutine(self);  // stopping itself is safe
    co_await Wait::NextFrame();
    log.push_back(99);
}
}  // namespace

TEST_F(RoutineFixture, NestedRoutinesAndSelfStop) {
    std::vector<int> log;
    RoutineHandle self;
    self = host->StartCoroutine(Outer(log, *host, self));
    EXPECT_EQ(log, (std::vector<int>{0, 1})) << "a routine runs at once to its first wait";
    Frame::Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3})) << "the outer goes on in the frame its child ends";
    // The first of these frames resumes Outer, which stops itself; the others would let 99 into
    // the log if it were still scheduled.
    for (int i = 0; i < 5; ++i) Frame::Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineFixture, NeverAdvancesTwiceInOneFrame) {
    int steps = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await Wait::Seconds(0);
        }
    };
    host->StartCoroutine(counter(steps));
    for (int i = 0; i < 10; ++i) Frame::Step(1 / 60.f);
    // One step from the start itself plus one for each of the 10 frames. A zero wait is over as
    // soon as it is checked, so a second advance in a frame would push the count past 11.
    EXPECT_EQ(steps, 11);
}

TEST_F(RoutineFixture, WaitStartedInsideUpdateEndsNoSoonerThanTheNextFrame) {
    // A routine started from Update runs to its wait at once; the pass after Update in that same
    // frame must leave it waiting.
    struct Starter : Component {
        std::function<Routine(int&)> make;
        int startedAt = -1, endedAt = -1;
        void Update() override {
            if (startedAt >= 0) return;
            startedAt = static_cast<int>(Time::frameCount());
            StartCoroutine(make(endedAt));
        }
    };
    // Each of these waits can end at the first check made of it, so only the rule against ending
    // in the starting frame holds it back.
    const struct {
        const char* wait;
        std::function<Routine(int&)> make;
    } cases[] = {
        {"NextFrame",
         [](int& at) -> Routine {
             co_await Wait::NextFrame();
             at = static_cast<int>(Time::frameCount());
         }},
        {"Seconds(0)",
         [](int& at) -> Routine {
             co_await Wait::Seconds(0);
             at = static_cast<int>(Time::frameCount());
         }},
        {"RealSeconds(0)",
         [](int& at) -> Routine {
             co_await Wait::RealSeconds(0);
             at = static_cast<int>(Time::frameCount());
         }},
        {"Until(true)",
         [](int& at) -> Routine {
             co_await Wait::Until([] { return true; });
             at = static_cast<int>(Time::frameCount());
         }},
    };
    for (const auto& c : cases) {
        auto& starter = GameObject::Create(c.wait).AddComponent<Starter>();
        starter.make = c.make;
        for (int i = 0; i < 3; ++i) Frame::Step(1 / 60.f);
        ASSERT_GE(starter.startedAt, 0) << c.wait;
        // Equality catches both errors: ending in the same frame gives startedAt, a late end gives
        // more than startedAt + 1, and no end leaves -1.
        EXPECT_EQ(starter.endedAt, starter.startedAt + 1) << c.wait;
    }
}

TEST_F(RoutineFixture, AFinishedWaitLetsGoOfItsPredicateBeforeTheRoutineGoesOn) {
    // The routine owns the state its predicate looks at; once the wait is over, the routine alone
    // holds it again (a wait kept to the end of the routine would outlive the routine's locals).
    auto state = std::make_shared<bool>(false);
    long heldAfterWait = 0;
    auto routine = [](std::shared_ptr<bool> flag, long& held) -> Routine {
        const auto ready = [flag] { return *flag; };
        // `ready` is named, so the wait holds its own copy, and with it another reference to the
        // flag, until the wait is over.
        co_await Wait::Until(ready);
        held = flag.use_count();
    };
    host->StartCoroutine(routine(state, heldAfterWait));
    // The predicate is still false in this frame, so the routine really waits before the next step
    // lets it through.
    Frame::Step(1 / 60.f);
    *state = true;
    Frame::Step(1 / 60.f);
    EXPECT_EQ(heldAfterWait, 3) << "the test, the routine's argument and its named predicate";

    struct Owning {
        std::shared_ptr<int> owned;
        bool operator()() const { return true; }
    };
    static_assert(!WaitPredicate<Owning>, "a temporary predicate that owns state is refused");
    static_assert(WaitPredicate<Owning&>, "a named one is copied into the wait");
}
