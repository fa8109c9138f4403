#pragma once
// Fades a whole interface subtree and can stop it from catching presses.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
