#pragma once
// Shorthands for building interface trees in code: a canvas root, and elements that carry a
// RectTransform placed by anchors.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

struct UiFactory {
    static GameObject& CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent = nullptr);
    static GameObject& CreateElement(const std::string& name, GameObject& parent);
    // An element anchored at one point of its parent, `size` canvas units, its centre at `position`
    // from the anchor.
    static GameObject& CreateElement(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                                     Vec2 size);
    // An element stretched over its parent with insets.
    static GameObject& CreateStretched(const std::string& name, GameObject& parent, float inset = 0);
};

}  // namespace engine
