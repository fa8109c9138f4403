// Counts every allocation of this test program, to show that a warm pool emits and kills without
// touching the heap.
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ContentTestSupport.h"

using namespace content_test;

TEST_F(PooledScene, WarmPoolEmitsAndKillsWithoutAllocating) {
    struct Case {
        const char* name;
        std::function<ILiveContentPoolable*()> emit;
    };
    const Case cases[] = {
        {"by name", [] { return Content::Emit<Effect>("Fx_Merge"); }},
        {"by ItemID", [] { return ContentPoolable::Emit(ItemID::CanMerge_fx); }},
        {"a unit in three query lists", [] { return Content::Emit<Unit>("Enemy"); }},
    };
    for (const Case& c : cases) {
        std::vector<ILiveContentPoolable*> live;
        live.reserve(1000);
        auto round = [&] {
            for (int i = 0; i < 1000; ++i) live.push_back(c.emit());
            for (ILiveContentPoolable* p : live) p->Kill();
            live.clear();
            Step();  // live-time bookkeeping and the frame loop run too
        };
        const size_t start = AllocationCount();
        round();  // warm-up: the pools and lists grow to their size
        const size_t before = AllocationCount();
        ASSERT_GT(before, start) << "the counter sees the warm-up";
        round();
        round();
        EXPECT_EQ(AllocationCount() - before, 0u) << c.name;
    }
}
