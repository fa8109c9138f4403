#pragma once
// Fades a whole interface subtree and can stop it from catching presses. A group that is not
// interactable still catches them but leaves every button under it dead (a popup as it closes).
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
