#pragma once
// Tweens of interface elements, which the canvas places by their anchored position and fades by
// their canvas group rather than by transform position or sprite colour. Each tween is linked to
// the component it writes, so it dies with it.
//
//     UiTweens::MoveAnchored(rect, {0, -240}, 0.35f).SetEase(Ease::InBack);
#include "engine/core/Vec2.h"
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class RectTransform;

class UiTweens {
public:
    static Tween MoveAnchored(RectTransform& rect, Vec2 to, float duration);
    static Tween Fade(CanvasGroup& group, float to, float duration);
};

}  // namespace engine
