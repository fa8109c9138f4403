#pragma once
// Base of every visible interface element (images, text): a colour, whether it catches pointer
// presses, and drawing into its laid-out rectangle with the alpha of its canvas groups.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Renderer;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) = 0;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
