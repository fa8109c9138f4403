#pragma once
// An orthographic camera: its object's position is the centre of the view, orthographicSize is
// half the view's height in world units. The main camera draws the world; screen coordinates are
// pixels with y down, as pointer positions arrive.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x1B2233);
    int depth = 0;

    static Camera* main();
    float PixelsPerUnit() const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // The world rectangle the camera shows (x, y lower-left).
    Rect WorldView() const;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
