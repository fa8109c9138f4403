#pragma once
// The chest that comes onto the battle screen after a lost battle (conQuaLeft or conQuaRight, one
// of the two at random). Fly brings it in, after a moment, from beyond its edge of the screen along an arc to
// where the chest box rests; when it lands, OnQuaMoveFinish shows the box and hides the flying chest. Tapping
// the chest on its way opens the chest popup just as the box does (the screen wires both).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Button.h"

class ConQua : public engine::Component {
public:
    static constexpr float kFlightSeconds = 1.1f;
    // It waits out the cover that fades off a reloaded scene, so the player sees it come.
    static constexpr float kDelaySeconds = 0.9f;
    static constexpr float kArcHeight = 120;  // canvas units above the straight line

    engine::Ref<engine::Button> quaBox;
    engine::Vec2 from, to;  // anchored positions in the chest's parent

    void Fly();
    void OnQuaMoveFinish();
    bool WantsUpdate() const override { return false; }
};
