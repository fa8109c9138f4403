// Counts every allocation of this test program, to show that routines started and finished at a
// steady rate (a battle's tasks and hits) stop touching the heap once each kind has run once.
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "RoutineFixture.h"

#include "engine/app/Frame.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Suspends n times and then counts itself once; with n = 0 it would finish without waiting. The
// counter is held by reference and must outlive the routine.
Routine Frames(int n, int& ran) {
    for (int i = 0; i < n; ++i) co_await Wait::NextFrame();
    ++ran;
}
// Adds two to the counter, one from the inner routine and one of its own, which is why ten starts
// give twenty runs.
Routine Nested(int& ran) {
    co_await Frames(2, ran);
    co_await Wait::Seconds(0.05f);
    ++ran;
}
Routine Big(int& ran) {
    // It is read after the wait, so it has to live in the coroutine frame and makes that frame
    // larger than 600 bytes; volatile keeps the compiler from dropping it.
    volatile char scratch[600] = {};  // a frame of another size than the others
    co_await Wait::NextFrame();
    ran += 1 + scratch[0];
}

using RoutineAllocation = RoutineFixture;
}  // namespace

TEST_F(RoutineAllocation, WarmRoutinesStartRunAndFinishWithoutAllocating) {
    struct Case {
        const char* name;
        std::function<void(int&)> round;  // starts routines and runs them to their end
        int expectedRuns;
    };
    const Case cases[] = {
        {"started on a component",
         [this](int& ran) {
             // The routines wait one, two or three frames in turn, so they end out of the order
             // they were started in, and five frames are enough for all.
             for (int i = 0; i < 20; ++i) Routines::Start(*host, Frames(1 + i % 3, ran));
             for (int f = 0; f < 5; ++f) Frame::Step(1 / 60.f);
         },
         20},
        {"stepped by hand, as a task's body",
         [](int& ran) {
             for (int i = 0; i < 20; ++i) {
                 // Each body is destroyed at the end of its pass, so the next one can take over
                 // its frame. Step returns true once the routine has finished.
                 Routine body = Frames(2, ran);
                 while (!body.Step()) Time::Advance(1 / 60.f);
             }
         },
         20},
        {"awaiting a nested routine",
         [this](int& ran) {
             // Two frames and then 0.05 s, about three more at 60 a second, fit into the ten
             // frames stepped.
             for (int i = 0; i < 10; ++i) Routines::Start(*host, Nested(ran));
             for (int f = 0; f < 10; ++f) Frame::Step(1 / 60.f);
         },
         20},
        {"stopped before its end",
         [this](int& ran) {
             // Each routine is stopped while it waits for the first of its 100 frames, so none
             // reaches its count and the expected number is 0.
             for (int i = 0; i < 10; ++i) Routines::Stop(Routines::Start(*host, Frames(100, ran)));
             Frame::Step(1 / 60.f);
         },
         0},
        {"frames of two sizes",
         [this](int& ran) {
             // Alternating the two kinds mixes both block sizes in the pool, where a block handed
             // to the wrong size would do harm.
             for (int i = 0; i < 10; ++i) {
                 Routines::Start(*host, Big(ran));
                 Routines::Start(*host, Frames(1, ran));
             }
             Frame::Step(1 / 60.f);
             Frame::Step(1 / 60.f);
         },
         20},
    };
    for (const Case& c : cases) {
        int ran = 0;
        const size_t start = AllocationCount();
        c.round(ran);  // warm-up: frames, entries and lists reach their size
        ASSERT_EQ(ran, c.expectedRuns) << c.name;
        const size_t before = AllocationCount();
        // Checked for the first case only, since later ones may find frames and lists already
        // warmed by those before them. The loop variable must stay a reference for this address
        // comparison to work.
        if (&c == &cases[0]) {
            ASSERT_GT(before, start) << "the counter sees the warm-up";
        }
        const size_t heapBlocks = RoutineFramePool::HeapBlocks();
        ran = 0;
        c.round(ran);
        c.round(ran);
        EXPECT_EQ(ran, 2 * c.expectedRuns) << c.name;
        EXPECT_EQ(AllocationCount() - before, 0u) << c.name;
        EXPECT_EQ(RoutineFramePool::HeapBlocks(), heapBlocks) << c.name << ": frames come back to the pool";
        EXPECT_EQ(Routines::Count(), 0u) << c.name;
    }
}

TEST(RoutineFramePool, ReusesAFreedBlockOfTheSameSizeOnly) {
    void* a = RoutineFramePool::Allocate(200);
    RoutineFramePool::Release(a, 200);
    void* b = RoutineFramePool::Allocate(200);
    EXPECT_EQ(b, a) << "the freed block comes back";
    void* c = RoutineFramePool::Allocate(900);
    EXPECT_NE(c, a) << "a block of another size is never handed out";
    // Both blocks go back before the trim, so the count that follows starts from a pool with
    // nothing of this size to hand out.
    RoutineFramePool::Release(b, 200);
    RoutineFramePool::Release(c, 900);
    RoutineFramePool::Trim();
    const size_t heapBlocks = RoutineFramePool::HeapBlocks();
    RoutineFramePool::Release(RoutineFramePool::Allocate(200), 200);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heapBlocks + 1) << "a trimmed pool takes from the heap again";
}

TEST(RoutineFramePool, AReserveServesTheFirstFramesOfAnySizeItHolds) {
    // Blocks pooled by earlier tests could otherwise serve the sizes below and hide whether the
    // reserve was used.
    RoutineFramePool::Trim();
    RoutineFramePool::Reserve(2);
    // Read after the reserve is made, so that the reserve's own blocks do not count as growth.
    const size_t heapBlocks = RoutineFramePool::HeapBlocks();
    void* small = RoutineFramePool::Allocate(100);
    void* middle = RoutineFramePool::Allocate(300);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heapBlocks) << "two sizes never seen, both from the reserve";
    void* big = RoutineFramePool::Allocate(RoutineFramePool::kReserveBlock + 100);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heapBlocks + 1) << "a frame larger than a reserve block";
    void* more = RoutineFramePool::Allocate(100);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heapBlocks + 2) << "the reserve is spent";
    RoutineFramePool::Release(small, 100);
    // This takes the block out again under the same address, so the loop below releases it exactly
    // once.
    EXPECT_EQ(RoutineFramePool::Allocate(100), small) << "a reserve block used once stays with its size";
    // The first pair fixes the element type with an int size, hence the cast.
    for (auto [frame, size] : {std::pair{small, 100}, {middle, 300}, {more, 100}})
        RoutineFramePool::Release(frame, static_cast<size_t>(size));
    RoutineFramePool::Release(big, RoutineFramePool::kReserveBlock + 100);
    RoutineFramePool::Trim();
}

TEST(EventAllocation, RaisingAnUnchangedListDoesNotAllocate) {
    Event<int> event;
    int sum = 0;
    event.Add([&sum](int v) { sum += v; });
    event.Add([&sum](int v) { sum += 2 * v; });
    // Read after both handlers are added, since adding may allocate. Each raise adds 1 and 2, so
    // 100 raises give 300 only if both handlers ran every time.
    const size_t before = AllocationCount();
    for (int i = 0; i < 100; ++i) event.Invoke(1);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(sum, 300);
}
