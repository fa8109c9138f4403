/*
 * Empties the ring in arrival order and signals its waiting thread, all under one mutex.
 */
#include "services/AnalyticsQueue.h"

namespace MyGame {

// At least one slot, because ring positions are taken modulo the slot count.
AnalyticsQueue::AnalyticsQueue(std::size_t capacity) : slots_(capacity < 1 ? 1 : capacity) {}

std::size_t AnalyticsQueue::DrainInto(std::string& out) {
    std::lock_guard lock(mutex_);
    const std::size_t drained = count_;
    // With 4 slots, head 3 and count 2, this appends slots 3 and 0 and leaves head at 1.
    for (; count_ > 0; --count_, head_ = (head_ + 1) % slots_.size()) out += slots_[head_].View();
    return drained;
}

void AnalyticsQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        // The flag persists, so a wake sent before WaitFor begins still ends that wait.
        woken_ = true;
    }
    ready_.notify_one();
}

std::uint64_t AnalyticsQueue::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace MyGame
