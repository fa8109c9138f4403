#include "engine/input/WindowPointer.h"

#include <SDL2/SDL.h>

namespace engine {

Vec2 WindowPointer::ToPixels(Vec2 at, Vec2 points, Vec2 pixels) {
    if (points.x <= 0 || points.y <= 0) return at;
    return {at.x * pixels.x / points.x, at.y * pixels.y / points.y};
}

std::optional<WindowPointer::Change> WindowPointer::Translate(const SDL_Event& e, Vec2 points, Vec2 pixels) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch arrives again as SDL_TOUCH_MOUSEID; its finger events carry it already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            const Vec2 at =
                ToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, points, pixels);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (owner_ != Owner::None) return std::nullopt;
                owner_ = Owner::Mouse;
                return Change{Input::Change::Down, at};
            }
            // A release of a press made outside the window, or while a finger held the pointer.
            if (owner_ != Owner::Mouse) return std::nullopt;
            owner_ = Owner::None;
            return Change{Input::Change::Up, at};
        }
        case SDL_MOUSEMOTION:
            // Hovering moves the pointer too; a finger's drag must not jump to where the mouse is.
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return std::nullopt;
            return Change{
                Input::Change::Move,
                ToPixels({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, points, pixels)};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse arrives again as SDL_MOUSE_TOUCHID where SDL makes touches of it.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const Vec2 at{e.tfinger.x * pixels.x, e.tfinger.y * pixels.y};
            const bool owns =
                owner_ == Owner::Finger && e.tfinger.touchId == touch_ && e.tfinger.fingerId == finger_;
            if (e.type == SDL_FINGERDOWN) {
                if (owner_ != Owner::None) return std::nullopt;
                owner_ = Owner::Finger;
                touch_ = e.tfinger.touchId;
                finger_ = e.tfinger.fingerId;
                return Change{Input::Change::Down, at};
            }
            if (!owns) return std::nullopt;
            if (e.type == SDL_FINGERMOTION) return Change{Input::Change::Move, at};
            owner_ = Owner::None;
            return Change{Input::Change::Up, at};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine
