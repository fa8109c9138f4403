#pragma once
// The darkened screen behind a modal panel: a full-screen colour over everything drawn before it,
// with its own canvas group so that it fades in and out with the panel's animation. It catches
// every press around the panel (see InputBlock, which the modal's root carries).
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class ModalDim {
public:
    static constexpr float kOpacity = 0.62f;

    // A stretched element under `parent`, drawn before the siblings added after it.
    static GameObject& Create(GameObject& parent, Color color = Color(0.04f, 0.02f, 0.08f, kOpacity));
    static CanvasGroup& Group(GameObject& dim) { return *dim.GetComponent<CanvasGroup>(); }
};

}  // namespace engine
