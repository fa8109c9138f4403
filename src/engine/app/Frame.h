#pragma once
// One pass of the frame loop without drawing: time, Start/Update, routines, LateUpdate, tweens,
// queued destruction, scene loads. The App calls it once per frame between input and drawing;
// tests call it to drive the game by hand.
namespace engine {

class Frame {
public:
    static void Step(float unscaledSeconds);
};

}  // namespace engine
