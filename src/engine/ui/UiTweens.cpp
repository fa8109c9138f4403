#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTweens::MoveAnchored(RectTransform& rect, Vec2 to, float duration) {
    const Vec2 from = rect.anchoredPosition;
    Ref<RectTransform> target(&rect);
    return Tweens::Value(0, 1, duration,
                         [target, from, to](float k) {
                             if (auto* r = target.get()) r->anchoredPosition = from + (to - from) * k;
                         })
        .Link(&rect);
}

Tween UiTweens::Fade(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> target(&group);
    return Tweens::Value(group.alpha, to, duration,
                         [target](float a) {
                             if (auto* g = target.get()) g->alpha = a;
                         })
        .Link(&group);
}

}  // namespace engine
