#include "engine/input/PointerQueue.h"

#include <cstddef>

namespace engine {

void PointerQueue::Drain() {
    size_t passed = 0;
    while (passed < pending_.size()) {
        const Pending next = pending_[passed++];
        Input::Apply(next.change, next.at);
        if (next.change == Input::Change::Down || next.change == Input::Change::Up) break;
    }
    // What waits for the next frame moves to the front, in order.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(passed));
}

}  // namespace engine
