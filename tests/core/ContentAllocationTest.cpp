// Counts every allocation of this test program, to show that a warm pool emits and kills without
// touching the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ContentTestSupport.h"

namespace {
size_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
        const size_t start = allocations;
        round();  // warm-up: the pools and lists grow to their size
        const size_t before = allocations;
        ASSERT_GT(before, start) << "the counter sees the warm-up";
        round();
        round();
        EXPECT_EQ(allocations - before, 0u) << c.name;
    }
}
