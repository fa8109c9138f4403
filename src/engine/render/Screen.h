#pragma once
// The size of the drawing surface in pixels (the window, or the off-screen frame when headless).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Keeps the display from dimming or sleeping while the game runs.
    static void SetNeverSleep();
    // Used when no renderer exists (unit tests of layout).
    static void SetFallbackSize(int w, int h) {
        fallbackWidth_ = w;
        fallbackHeight_ = h;
    }

private:
    static inline int fallbackWidth_ = 540, fallbackHeight_ = 960;
};

}  // namespace engine
