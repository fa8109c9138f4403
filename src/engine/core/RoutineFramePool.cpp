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
FreeBlock* reserve = nullptr;  // blocks of kReserveBlock bytes not yet given a size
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
    if (reserve && c * kGranule <= kReserveBlock) {
        FreeBlock* block = reserve;
        reserve = block->next;
        return block;  // released later onto the list of class c, which it is large enough for
    }
    ++heapBlocks;
    return ::operator new(c* kGranule);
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

void RoutineFramePool::Reserve(std::size_t count) {
    std::size_t held = 0;
    for (FreeBlock* block = reserve; block; block = block->next) ++held;
    for (; held < count; ++held) {
        ++heapBlocks;
        reserve = new (::operator new(kReserveBlock)) FreeBlock{reserve};
    }
}

std::size_t RoutineFramePool::HeapBlocks() { return heapBlocks; }

void RoutineFramePool::Trim() noexcept {
    while (FreeBlock* block = reserve) {
        reserve = block->next;
        ::operator delete(block);
    }
    for (FreeBlock*& head : idle)
        while (FreeBlock* block = head) {
            head = block->next;
            ::operator delete(block);
        }
}

}  // namespace engine
