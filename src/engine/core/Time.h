#pragma once
// Frame time as the game reads it: scaled delta (stops at timeScale 0), unscaled delta for
// interface animation that must run while paused, elapsed times and the frame count. The App
// advances it once per frame; tests advance it by hand.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float time() { return time_; }
    static float unscaledTime() { return unscaledTime_; }
    static double timeAsDouble() { return timeD_; }
    static double unscaledTimeAsDouble() { return unscaledTimeD_; }
    static int64_t frameCount() { return frameCount_; }

    // Written by the game (pauses, slow motion); read at the next Advance.
    static inline float timeScale = 1.f;
    // The frame rate the window asks for; the headless run steps at 1 / targetFrameRate.
    static inline int targetFrameRate = 60;

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    static void Advance(float unscaledSeconds);
    static void Reset();

private:
    static inline float delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0;
    static inline double timeD_ = 0, unscaledTimeD_ = 0;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
