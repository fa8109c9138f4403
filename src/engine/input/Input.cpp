#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    down_ = up_ = back_ = moved_ = false;
    wheel_ = 0;
}

void Input::PointerDown(Vec2 at) {
    if (observer_) observer_(Change::Down, at);
    position_ = at;
    if (!held_) down_ = true;
    held_ = true;
}

void Input::PointerMove(Vec2 at) {
    if (observer_) observer_(Change::Move, at);
    if (held_ && !(at == position_)) moved_ = true;
    position_ = at;
}

void Input::PointerUp(Vec2 at) {
    if (observer_) observer_(Change::Up, at);
    position_ = at;
    if (held_) up_ = true;
    held_ = false;
}

void Input::Back() {
    if (observer_) observer_(Change::Back, position_);
    back_ = true;
}

void Input::Apply(Change change, Vec2 at) {
    switch (change) {
        case Change::Down:
            return PointerDown(at);
        case Change::Move:
            return PointerMove(at);
        case Change::Up:
            return PointerUp(at);
        case Change::Back:
            return Back();
    }
}

void Input::Reset() {
    BeginFrame();
    held_ = false;
    position_ = {};
}

}  // namespace engine
