#pragma once
// Routes the pointer to the interface before the game sees it: a press on a button holds it, a
// release over the same button clicks it. The board asks IsPointerOverUi so that a press on the
// interface does not also drag a unit.
#include "engine/core/Object.h"

namespace engine {

class Button;
class GameObject;

class UiInput {
public:
    // Once per frame, after input is fed and before Update.
    static void Process();
    static bool IsPointerOverUi() { return overUi_; }
    static void Reset();

private:
    static inline Ref<Button> pressed_;
    static inline bool overUi_ = false;
};

}  // namespace engine
