#pragma once
// The board's pointer, a scene singleton of the battle scene. While the board is in Prepare it turns
// the engine's primary pointer (mouse or first touch) into the hub events OnMouseDown, OnMouseUp and
// OnMouseMove; OnMouseMove carries the point where the pointer meets the ground (layer "Ground") and
// is raised only when that point changes. Init makes `enable` follow the battle state.
//
// It owns the ground: a collider on the "Ground" layer under the whole view, switched on only while
// the pointer is read, so the battle's physics never meets it. PointerWorld is the one conversion
// from the pointer to the board's plane, so the board controller and these events agree on where the
// finger is.
#include <vector>

#include "core/GameState.h"
#include "core/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Camera.h"

class InputManager : public Singleton<InputManager> {
public:
    static constexpr float kRayDistance = 100;
    static constexpr float kGroundSize = 60;  // world units: well past every screen shape's view

    bool enable = false;
    int LayerGround = 0;
    engine::Vec3 lastPos{};
    // The camera the pointer looks through; the main camera when none is set.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::BoxCollider2D> ground;

    // The scene object "InputManager" with its ground, looking through `camera`.
    static InputManager& Create(engine::Camera* camera);

    void Init();
    void Update() override;
    void OnDestroy() override;

    // The pointer on the board's plane (z = 0), through `camera`; zero without a camera.
    engine::Vec3 PointerWorld() const;

private:
    void OnGameStateChanged(GameState state);

    std::vector<engine::RaycastHit2D> hits_;
};
