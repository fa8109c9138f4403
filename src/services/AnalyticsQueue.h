#pragma once
// The hand-over between the main thread, which records analytics lines, and the store's writer
// thread, which puts them on disk: a ring of preformatted lines of fixed size, so that recording
// takes a short lock and a copy and never allocates. When the writer falls so far behind that the
// ring is full, a new line is dropped and counted rather than making the frame wait.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "services/AnalyticsLine.h"

namespace MyGame {

class AnalyticsQueue {
public:
    explicit AnalyticsQueue(std::size_t capacity);

    // Formats a line in place (`format(AnalyticsLine&)`); false when the ring is full.
    template <class Format>
    bool Emplace(Format&& format) {
        {
            std::lock_guard lock(mutex_);
            if (count_ == slots_.size()) {
                ++dropped_;
                return false;
            }
            format(slots_[(head_ + count_) % slots_.size()]);
            ++count_;
        }
        ready_.notify_one();
        return true;
    }

    // Writer thread: appends every waiting line to `out`; answers how many.
    std::size_t DrainInto(std::string& out);
    // Waits until a line is waiting, `Wake` is called, or `timeout` passes.
    template <class Duration>
    void WaitFor(Duration timeout) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, timeout, [this] { return count_ > 0 || woken_; });
        woken_ = false;
    }
    void Wake();
    std::uint64_t Dropped() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<AnalyticsLine> slots_;
    std::size_t head_ = 0, count_ = 0;
    std::uint64_t dropped_ = 0;
    bool woken_ = false;
};

}  // namespace MyGame
