#pragma once
// A screen-space interface root. It scales its reference resolution to the screen (blending
// width and height matching), lays out every RectTransform below it each frame, draws its
// subtree in hierarchy order over the world, and answers which element a screen point hits.
// Canvases draw in order of sortingOrder.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

class GameObject;
class Renderer;

class Canvas : public Component {
public:
    Vec2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float ScaleFactor() const;
    Vec2 size() const;  // canvas units

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    // Lays out every canvas, and draws them when a renderer is given.
    static void LayoutAndDraw(Renderer* renderer);
    // The topmost element that catches presses at a screen point, or nullptr.
    static GameObject* Raycast(Vec2 screen);

private:
    void Walk(GameObject& node, Renderer* renderer, float alpha) const;
    // The clip of the masks the draw is inside, none outside every mask.
    static inline std::optional<Rect> clip_;
    static std::vector<Canvas*>& Sorted();
};

}  // namespace engine
