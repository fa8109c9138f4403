#pragma once
// The primary pointer (mouse or first touch, as one) and the back key, as the game reads them each
// frame: pressed this frame, held, released this frame, position in screen pixels (y down). The
// App feeds it from SDL events or from an input script (both through a PointerQueue); tests feed it
// directly. One observer (the session recorder) hears every change before it is applied.
#include <functional>

#include "engine/core/Vec2.h"

namespace engine {

class Input {
public:
    enum class Change { Down, Move, Up, Back };
    using Observer = std::function<void(Change, Vec2)>;

    static bool GetMouseButtonDown() { return down_; }
    static bool GetMouseButton() { return held_; }
    static bool GetMouseButtonUp() { return up_; }
    static Vec2 mousePosition() { return position_; }
    static bool BackPressed() { return back_; }
    // The back press is acted on: nothing later in the frame sees it (one press, one step back).
    static void UseBack() { back_ = false; }
    // Frames in which the pointer moved while held.
    static bool moved() { return moved_; }
    // Mouse-wheel notches turned this frame, at the pointer's position: positive away from the
    // player (scroll up), negative towards.
    static float wheel() { return wheel_; }
    static void Wheel(float notches) { wheel_ += notches; }

    // Clears the per-frame flags; called at the start of every frame before events are fed.
    static void BeginFrame();
    static void PointerDown(Vec2 at);
    static void PointerMove(Vec2 at);
    static void PointerUp(Vec2 at);
    static void Back();
    static void Apply(Change change, Vec2 at);
    static void Reset();
    // Empty to stop observing.
    static void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    static inline bool down_ = false, held_ = false, up_ = false, back_ = false, moved_ = false;
    static inline float wheel_ = 0;
    static inline Vec2 position_;
    static inline Observer observer_;
};

}  // namespace engine
