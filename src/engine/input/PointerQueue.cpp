#include "engine/input/PointerQueue.h"

namespace engine {

void PointerQueue::Drain() {
    while (!pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        Input::Apply(next.change, next.at);
        if (next.change == Input::Change::Down || next.change == Input::Change::Up) return;
    }
}

}  // namespace engine
