#include "ui/AnimButton.h"

void AnimButton::SetInteractable(bool value) {
    interactable = value;
    SetHighlight(value);
}

void AnimButton::SetHighlight(bool value) {
    engine::SkeletonGraphic* skeleton = anim.get();
    if (skeleton) {
        if (value) {
            skeleton->instance.state.SetAnimation(0, onAnim, true);
            skeleton->color = engine::Color::White();
        } else if (!offAnim.empty()) {
            skeleton->instance.state.SetAnimation(0, offAnim, false);
        } else {
            skeleton->instance.state.ClearTrack(0);
        }
    }
    if (engine::GameObject* off = offObj.get()) {
        off->SetActive(!value);
        if (skeleton) skeleton->gameObject().SetActive(value);
    }
    if (engine::GameObject* on = onObj.get()) on->SetActive(value);
}
