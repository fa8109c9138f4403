#pragma once
// Replaces the global allocation functions of the program that includes it with ones that count
// every allocation, so a test or benchmark can show that a steady frame never touches the heap.
// Include it from exactly one file of a program: the replacements are program-wide definitions.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace counting_allocator {
inline std::atomic<long long> allocations{0};

// One function behind every form of new: the compiler then pairs malloc with free without
// mistaking an inlined new for a mismatch.
inline void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace counting_allocator

// Allocations made by the program so far.
inline long long AllocationCount() { return counting_allocator::allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return counting_allocator::Allocate(size); }
void* operator new[](std::size_t size) { return counting_allocator::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
