#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

void Button::Press() {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    restScale_ = transform().localScale.x;
    transform().localScale = {restScale_ * pressedScale, restScale_ * pressedScale, 1};
}

void Button::Release(bool inside) {
    if (!pressed_) return;
    pressed_ = false;
    transform().localScale = {restScale_, restScale_, 1};
    if (inside && IsInteractable()) Click();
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
