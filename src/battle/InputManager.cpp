#include "battle/InputManager.h"

#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"

InputManager& InputManager::Create(engine::Camera* camera) {
    engine::GameObject& go = engine::GameObject::Create("InputManager");
    go.layer = PhysicsLayers::Ground;
    auto& ground = go.AddComponent<engine::BoxCollider2D>();
    ground.size = {kGroundSize, kGroundSize};
    ground.SetEnabled(false);
    auto& input = go.AddComponent<InputManager>();
    input.camera = camera;
    input.ground = &ground;
    return input;
}

void InputManager::Init() {
    LayerGround = 1 << PhysicsLayers::Ground;
    GameEvent::OnGameStateChanged.Remove(this, &InputManager::OnGameStateChanged);
    GameEvent::OnGameStateChanged.Add(this, &InputManager::OnGameStateChanged);
}

void InputManager::OnGameStateChanged(GameState state) {
    enable = state == GameState::Prepare;
    if (engine::BoxCollider2D* plane = ground.get()) plane->SetEnabled(enable);
}

void InputManager::OnDestroy() {
    GameEvent::OnGameStateChanged.Remove(this, &InputManager::OnGameStateChanged);
}

engine::Vec3 InputManager::PointerWorld() const {
    const engine::Camera* eye = camera.get();
    if (!eye) eye = engine::Camera::main();
    if (!eye) return {};
    engine::Vec3 at = eye->ScreenToWorld(engine::Input::mousePosition());
    at.z = 0;
    return at;
}

void InputManager::Update() {
    if (!enable) return;
    if (engine::Input::GetMouseButtonDown()) GameEvent::OnMouseDown.Invoke();
    if (engine::Input::GetMouseButtonUp()) GameEvent::OnMouseUp.Invoke();
    if (!engine::Input::GetMouseButton()) return;
    const engine::Vec3 at = PointerWorld();
    // Into a list kept from frame to frame: a held pointer casts every frame.
    engine::Physics2D::RaycastAll({at.x, at.y}, {}, kRayDistance, LayerGround, hits_);
    if (hits_.empty()) return;
    const engine::RaycastHit2D& hit = hits_.front();
    const engine::Vec3 point{hit.point.x, hit.point.y, 0};
    const engine::Vec3 d = point - lastPos;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
    lastPos = point;
    GameEvent::OnMouseMove.Invoke(point);
}
