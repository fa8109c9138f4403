// The pointer changes waiting for the game: at most one press or release a frame, the rest kept in
// order for the next; a steady stream of moves (a drag) must not touch the heap frame after frame.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in RoutineAllocationTest.cpp
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerQueue.h"

using namespace engine;

namespace {
struct Heard {
    bool down, up;
    Vec2 at;
    bool operator==(const Heard&) const = default;
};

Heard Frame(PointerQueue& queue) {
    Input::BeginFrame();
    queue.Drain();
    return {Input::GetMouseButtonDown(), Input::GetMouseButtonUp(), Input::mousePosition()};
}
}  // namespace

TEST(PointerQueue, HoldsWhatFollowsAPressOrReleaseForLaterFramesInOrder) {
    Input::Reset();
    PointerQueue queue;
    queue.Push(Input::Change::Down, {1, 1});
    queue.Push(Input::Change::Move, {2, 2});
    queue.Push(Input::Change::Up, {3, 3});
    queue.Push(Input::Change::Down, {4, 4});
    queue.Push(Input::Change::Move, {5, 5});
    const std::vector<Heard> frames = {Frame(queue), Frame(queue), Frame(queue), Frame(queue)};
    EXPECT_EQ(frames, (std::vector<Heard>{{true, false, {1, 1}},
                                          {false, true, {3, 3}},  // the move, then the release
                                          {true, false, {4, 4}},
                                          {false, false, {5, 5}}}));
    EXPECT_TRUE(queue.empty());
    Input::Reset();
}

TEST(PointerQueue, ADragsMovesAllocateNothingOnceTheQueueHasGrown) {
    Input::Reset();
    PointerQueue queue;
    queue.Push(Input::Change::Down, {0, 0});
    Frame(queue);
    long long allocations = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const long long before = AllocationCount();
        for (int k = 1; k <= 3; ++k)  // a touch screen reports several moves a frame
            queue.Push(Input::Change::Move, {static_cast<float>(frame), static_cast<float>(k)});
        const Heard heard = Frame(queue);
        if (frame > 0) allocations += AllocationCount() - before;
        ASSERT_EQ(heard.at, (Vec2{static_cast<float>(frame), 3}));
        ASSERT_TRUE(queue.empty());
    }
    EXPECT_EQ(allocations, 0);
    Input::Reset();
}
