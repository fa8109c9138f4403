#pragma once
// Layout of an interface element inside its parent: anchors (fractions of the parent's rectangle),
// a pivot, a position relative to the anchors and a size added to the anchored span — the usual
// anchor model. The canvas computes every element's placement once per frame; the results are the
// element's rectangle around its pivot and the matrix from that space to screen pixels.
#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Stretches to fill the parent with the given insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Anchor(Vec2 anchor, Vec2 position, Vec2 size);

    // Filled by the canvas layout pass.
    const Rect& rect() const { return rect_; }  // around the pivot, canvas units
    const Affine2D& toScreen() const { return toScreen_; }
    bool laidOut() const { return laidOut_; }
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 ScreenCenter() const { return toScreen_.Apply(rect_.Center()); }

    void Layout(const Rect& parentRect, const Affine2D& parentToScreen);
    bool WantsUpdate() const override { return false; }

private:
    Rect rect_;
    Affine2D toScreen_;
    bool laidOut_ = false;
};

}  // namespace engine
