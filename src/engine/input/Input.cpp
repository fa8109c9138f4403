#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() { down_ = up_ = back_ = moved_ = false; }

void Input::PointerDown(Vec2 at) {
    position_ = at;
    if (!held_) down_ = true;
    held_ = true;
}

void Input::PointerMove(Vec2 at) {
    if (held_ && !(at == position_)) moved_ = true;
    position_ = at;
}

void Input::PointerUp(Vec2 at) {
    position_ = at;
    if (held_) up_ = true;
    held_ = false;
}

void Input::Back() { back_ = true; }

void Input::Reset() {
    BeginFrame();
    held_ = false;
    position_ = {};
}

}  // namespace engine
