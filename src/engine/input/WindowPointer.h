#pragma once
// The window's mouse and touch events made into the one primary pointer Input knows. The left
// mouse button and the first finger down are the same pointer: whichever presses first owns it
// until it lets go, and meanwhile the other device and every other finger are ignored. SDL's copies
// of one device's events as the other's (a touch as mouse, a mouse as touch) are dropped, so a tap
// is one press, not two. Positions become the renderer's output pixels, the space Input works in:
// mouse events come in window points, fewer than pixels on a HiDPI window, and fingers as fractions
// of the window. The App's event pump owns one and pushes what it answers into its PointerQueue.
//
//     if (auto change = pointer.Translate(event, windowPoints, outputPixels))
//         queue.Push(change->change, change->at);
#include <cstdint>
#include <optional>

#include "engine/core/Vec2.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class WindowPointer {
public:
    struct Change {
        Input::Change change;
        Vec2 at;
    };

    // The pointer change an SDL event makes, if any. `points` is the window's size in points
    // (SDL_GetWindowSize), `pixels` the renderer's output size (SDL_GetRendererOutputSize).
    std::optional<Change> Translate(const SDL_Event& event, Vec2 points, Vec2 pixels);
    // A position in window points as output pixels; unchanged while the window has no size.
    static Vec2 ToPixels(Vec2 at, Vec2 points, Vec2 pixels);
    bool held() const { return owner_ != Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    Owner owner_ = Owner::None;
    int64_t touch_ = 0, finger_ = 0;
};

}  // namespace engine
