#include "engine/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 256;  // frames up to 4 KiB; a larger one is rare and not kept

// An idle block holds the link to the next idle block of its size.
struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses> idle{};
std::size_t heapBlocks = 0;

// Class 0 would hand out blocks too small to hold the link.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kGranule - 1) / kGranule; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = idle[c]) {
        idle[c] = block->next;
        return block;
    }
    ++heapBlocks;
    return ::operator new(c * kGranule);
}

void RoutineFramePool::Release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = idle[c];
    idle[c] = block;
}

std::size_t RoutineFramePool::HeapBlocks() { return heapBlocks; }

void RoutineFramePool::Trim() noexcept {
    for (FreeBlock*& head : idle)
        while (FreeBlock* block = head) {
            head = block->next;
            ::operator delete(block);
        }
}

}  // namespace engine
