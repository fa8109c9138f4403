#pragma once
// A pressable interface element: presses that start and end on it raise onClick. While held it
// shrinks a little so a finger sees the press land. Needs a Graphic on its object (or a child) to
// be hit.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;
    float pressedScale = 0.92f;

    // Heard by every button's click (the game plays its click sound here).
    static inline std::function<void(Button&)> onAnyClick;

    // Its own flag, and no group above it (CanvasGroup) that is not interactable.
    bool IsInteractable() const;
    void Press();
    void Release(bool inside);
    // A completed press: the shared hook, then the listeners. A toggle flips first.
    virtual void Click();
    bool pressed() const { return pressed_; }
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    bool pressed_ = false;
    float restScale_ = 1;
};

}  // namespace engine
