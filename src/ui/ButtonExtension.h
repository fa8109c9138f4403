#pragma once
// Gives a button a click action and a label in one step (the notice popup's buttons).
#include "engine/ui/Button.h"
#include "ui/ButtonContent.h"

class ButtonExtension {
public:
    // Removes the button's click listeners; with content, adds its action and writes its label
    // into the first text under the button, without, writes "OK". Shows the button either way.
    static void RegisterButtion(engine::Button& button, const ButtonContent* content);
};
