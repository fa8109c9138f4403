#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Anchor(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Layout(const Rect& parent, const Affine2D& parentToScreen) {
    const Vec2 refMin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const Vec2 refMax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    const Vec2 span = refMax - refMin;
    const Vec2 size{span.x + sizeDelta.x, span.y + sizeDelta.y};
    const Vec2 pivotAt{refMin.x + span.x * pivot.x + anchoredPosition.x,
                       refMin.y + span.y * pivot.y + anchoredPosition.y};
    const Transform& t = transform();
    toScreen_ = parentToScreen * Affine2D::TRS(pivotAt, t.localRotation, {t.localScale.x, t.localScale.y});
    rect_ = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    laidOut_ = true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    if (!laidOut_) return false;
    return rect_.Contains(toScreen_.Inverse().Apply(screen));
}

}  // namespace engine
