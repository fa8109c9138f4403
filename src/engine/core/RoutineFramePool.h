#pragma once
// Where coroutine frames live. A battle starts a routine for every task run and every hit; the
// frames of one routine function are always the same size, so a freed frame is kept on a list of
// its size and handed to the next routine of that size instead of going back to the heap. The
// pool only grows, to the most frames of each size alive at once, and is used from the main
// thread only, as routines are.
#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size) noexcept;
    // Takes `count` blocks of kReserveBlock bytes from the heap now, for the first routines of
    // any size up to that which find their own list empty: a battle reaching a new peak of hits or
    // projectiles in flight then needs no allocation. A reserve block used once stays with its size.
    static void Reserve(std::size_t count);
    static constexpr std::size_t kReserveBlock = 512;
    // Blocks taken from the heap so far; a steady state leaves it unchanged.
    static std::size_t HeapBlocks();
    // Frees every idle block.
    static void Trim() noexcept;
};

}  // namespace engine
