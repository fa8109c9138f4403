#pragma once
// Routes the pointer to the interface before the game sees it: a press on a button holds it, a
// release over the same button clicks it. The board asks TookPress so that a press on a button, or
// anywhere on a modal popup (InputBlock), does not also drag a unit; a press on a plain picture,
// such as a tutorial's veil, still reaches it.
#include "engine/core/Object.h"

namespace engine {

class Button;
class GameObject;

class UiInput {
public:
    // Once per frame, after input is fed and before Update.
    static void Process();
    // Whether the pointer is over the interface: where the current press landed while it lasts,
    // else where the pointer rests now (found when asked, not every frame).
    static bool IsPointerOverUi();
    // A button took the current press (from the press until its release).
    static bool HoldsButton();
    // The current press (from the press until its release) belongs to the interface: it holds a
    // button or landed on a modal subtree.
    static bool TookPress() { return blocked_ || HoldsButton(); }
    // The held button lets go without clicking (a press that turned into a scroll).
    static void CancelPress();
    static void Reset();

private:
    static inline Ref<Button> pressed_;
    static inline bool overUi_ = false;
    static inline bool blocked_ = false;
};

}  // namespace engine
