#pragma once
// A button that shows whether it can be used: highlighted, its skeleton (if any) loops `onAnim` at
// full colour and `onObj` shows; not, it plays `offAnim` once (or clears its track) and `offObj`
// shows instead. The hero screens' upgrade and evolve buttons are these; setting `interactable`
// through SetInteractable highlights to match.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/SkeletonGraphic.h"

class AnimButton : public engine::Button {
public:
    engine::Ref<engine::SkeletonGraphic> anim;
    std::string onAnim, offAnim;  // offAnim may be empty
    engine::Ref<engine::GameObject> onObj, offObj;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    void SetHighlight(bool value);
};
