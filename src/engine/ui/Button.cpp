#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::Press() {
    if (!interactable || pressed_) return;
    pressed_ = true;
    restScale_ = transform().localScale.x;
    transform().localScale = {restScale_ * pressedScale, restScale_ * pressedScale, 1};
}

void Button::Release(bool inside) {
    if (!pressed_) return;
    pressed_ = false;
    transform().localScale = {restScale_, restScale_, 1};
    if (inside && interactable) Click();
}

void Button::Click() {
    if (onAnyClick) onAnyClick(*this);
    onClick.Invoke();
}

void Button::OnDisable() {
    if (pressed_) {
        pressed_ = false;
        transform().localScale = {restScale_, restScale_, 1};
    }
}

}  // namespace engine
