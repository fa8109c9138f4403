#pragma once
// An on/off switch: a button whose click flips `isOn` and raises onValueChanged with the new value.
// Setting the value from code raises it too when the value changes; SetIsOnWithoutNotify shows a
// stored setting without answering it as if the player had flipped it. The pictures of the two
// states are the owner's business (the settings screen swaps them in its listener).
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

namespace engine {

class Toggle : public Button {
public:
    Event<bool> onValueChanged;

    Toggle() { pressedScale = 0.95f; }
    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    void Click() override;

private:
    bool isOn_ = false;
};

}  // namespace engine
