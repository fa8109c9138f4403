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
    // Blocks taken from the heap so far; a steady state leaves it unchanged.
    static std::size_t HeapBlocks();
    // Frees every idle block.
    static void Trim() noexcept;
};

}  // namespace engine
