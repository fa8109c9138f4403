#pragma once
// Pointer and back-key changes on their way to Input. Each frame Drain passes them on in order up
// to and including the first press or release; the rest wait for the next frame. So a press and
// its release always reach the game in different frames, whoever feeds them (the window, an input
// script), and a recorded session replays frame for frame. Owned by whoever feeds Input.
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class PointerQueue {
public:
    void Push(Input::Change change, Vec2 at) { pending_.push_back({change, at}); }
    // Once a frame, after Input::BeginFrame.
    void Drain();
    bool empty() const { return pending_.empty(); }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        Input::Change change;
        Vec2 at;
    };
    // The list keeps its room, so a steady stream of moves (a drag) allocates nothing once it has
    // grown to a frame's worth.
    std::vector<Pending> pending_;
};

}  // namespace engine
