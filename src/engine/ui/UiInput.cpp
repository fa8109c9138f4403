#include "engine/ui/UiInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputBlock.h"

namespace engine {

void UiInput::Process() {
    const Vec2 at = Input::mousePosition();
    if (Input::GetMouseButtonDown()) {
        GameObject* hit = Canvas::Raycast(at);
        overUi_ = hit != nullptr;
        blocked_ = hit && hit->GetComponentInParent<InputBlock>();
        Button* button = hit ? hit->GetComponentInParent<Button>() : nullptr;
        if (button && button->isActiveAndEnabled() && button->IsInteractable()) {
            button->Press();
            pressed_ = button;
        }
    }
    if (Input::GetMouseButtonUp()) {
        if (Button* button = pressed_.get()) {
            GameObject* hit = Canvas::Raycast(at);
            const bool inside = hit && hit->GetComponentInParent<Button>() == button;
            button->Release(inside);
        }
        pressed_.reset();
        blocked_ = false;
    }
}

bool UiInput::IsPointerOverUi() {
    if (Input::GetMouseButtonDown() || Input::GetMouseButton() || Input::GetMouseButtonUp()) return overUi_;
    return Canvas::Raycast(Input::mousePosition()) != nullptr;
}

void UiInput::CancelPress() {
    if (Button* button = pressed_.get()) button->Release(false);
    pressed_.reset();
}

bool UiInput::HoldsButton() { return pressed_.get() != nullptr; }

void UiInput::Reset() {
    pressed_.reset();
    blocked_ = false;
    overUi_ = false;
}

}  // namespace engine
