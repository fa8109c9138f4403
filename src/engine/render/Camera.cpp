#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera* Camera::main() {
    auto& list = Enabled();
    if (list.empty()) return nullptr;
    return *std::min_element(list.begin(), list.end(),
                             [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

float Camera::PixelsPerUnit() const { return Screen::height() / (2.f * std::max(0.001f, orthographicSize)); }

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 c = transform().position();
    const float ppu = PixelsPerUnit();
    return {(world.x - c.x) * ppu + Screen::width() * 0.5f, Screen::height() * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec3 c = transform().position();
    const float ppu = PixelsPerUnit();
    return {(screen.x - Screen::width() * 0.5f) / ppu + c.x, (Screen::height() * 0.5f - screen.y) / ppu + c.y,
            0};
}

Rect Camera::WorldView() const {
    const Vec3 c = transform().position();
    const float h = orthographicSize * 2;
    const float w = h * Screen::width() / std::max(1, Screen::height());
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace engine
