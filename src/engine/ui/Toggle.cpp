#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    onValueChanged.Invoke(value);
}

void Toggle::Click() {
    SetIsOn(!isOn_);
    Button::Click();
}

}  // namespace engine
