#pragma once
// Replaces the global allocation functions of the program that includes it with ones that count
// every allocation, so a test or benchmark can show that a steady frame never touches the heap.
// Include it from exactly one file of a program: the replacements are program-wide definitions.
// Further files of the program that only read the counts define ML_ALLOCATION_COUNTS_ONLY first.
//
// To find where a stray allocation comes from, run the program with ML_ALLOC_TRACE=<n>: the first
// n allocations made while tracing is on (TraceAllocations(true), around the frames that should
// not allocate) print their call stack to stderr, in the form tests/support/alloc-stacks reads.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace counting_allocator {
inline std::atomic<long long> allocations{0};
inline std::atomic<bool> tracing{false};
inline std::atomic<long long> traceBudget{0};

inline void PrintStack(std::size_t size) {
    thread_local bool inside = false;  // backtrace() may allocate on its first call
    if (inside) return;
    inside = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char header[64];
    const int length = std::snprintf(header, sizeof header, "== allocation of %zu bytes\n", size);
    if (write(STDERR_FILENO, header, static_cast<std::size_t>(length)) < 0) {
    }
    backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);  // past Allocate and operator new
    inside = false;
}

// One function behind every form of new: the compiler then pairs malloc with free without
// mistaking an inlined new for a mismatch.
inline void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && traceBudget.fetch_sub(1, std::memory_order_relaxed) > 0)
        PrintStack(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace counting_allocator

// Allocations made by the program so far.
inline long long AllocationCount() { return counting_allocator::allocations.load(std::memory_order_relaxed); }

// Turns the call stacks of ML_ALLOC_TRACE on or off; without that variable it does nothing.
inline void TraceAllocations(bool on) {
    static const long long budget = [] {
        const char* text = std::getenv("ML_ALLOC_TRACE");
        return text ? std::atoll(text) : 0;
    }();
    if (on && counting_allocator::traceBudget.load() == 0 && !counting_allocator::tracing.load())
        counting_allocator::traceBudget = budget;
    counting_allocator::tracing = on && budget > 0;
}

#ifndef ML_ALLOCATION_COUNTS_ONLY
void* operator new(std::size_t size) { return counting_allocator::Allocate(size); }
void* operator new[](std::size_t size) { return counting_allocator::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
