#pragma once
// Replaces the global allocation functions of the program that includes it with ones that count
// every allocation, so a test or benchmark can show that a steady frame never touches the heap,
// and a developer build of the game can show what each frame allocates (the debug console).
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
// mistaking an inlined new for a mismatch. Null when the heap is exhausted.
inline void* TryAllocate(std::size_t size, std::size_t alignment = 0) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && traceBudget.fetch_sub(1, std::memory_order_relaxed) > 0)
        PrintStack(size);
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size ? size : 1);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
inline void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (void* p = TryAllocate(size, alignment)) return p;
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
// Every form, so that nothing the library allocates with a form left out (std::stable_sort takes
// its buffer with the nothrow one) reaches our delete from another allocator.
void* operator new(std::size_t size) { return counting_allocator::Allocate(size); }
void* operator new[](std::size_t size) { return counting_allocator::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counting_allocator::TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counting_allocator::TryAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counting_allocator::Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counting_allocator::Allocate(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return counting_allocator::TryAllocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return counting_allocator::TryAllocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif
