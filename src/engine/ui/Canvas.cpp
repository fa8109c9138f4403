#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

// Hit test in the order things are drawn; the last hit is the topmost.
void RaycastWalk(const GameObject& node, Vec2 screen, GameObject*& hit) {
    if (!node.activeInHierarchy()) return;
    if (auto* group = node.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return;
    auto* rt = node.GetComponent<RectTransform>();
    if (rt && node.GetComponent<RectMask>() && !rt->ContainsScreenPoint(screen)) return;
    if (auto* g = node.GetComponent<Graphic>();
        g && g->isActiveAndEnabled() && g->raycastTarget && rt && rt->ContainsScreenPoint(screen))
        hit = const_cast<GameObject*>(&node);
    for (const auto& child : node.children()) RaycastWalk(*child, screen, hit);
}

Rect ScreenBounds(const RectTransform& rt) {
    const Rect r = rt.rect();
    const Vec2 a = rt.toScreen().Apply({r.x, r.y}), b = rt.toScreen().Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float h = static_cast<float>(Screen::height()) / referenceResolution.y;
    return std::exp(std::log(w) * (1 - matchWidthOrHeight) + std::log(h) * matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    const float s = ScaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }
void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

std::vector<Canvas*>& Canvas::Sorted() {
    auto& list = EnabledCanvases();
    // An insertion sort rather than stable_sort, which takes a buffer from the heap on every call:
    // a handful of canvases, nearly always in order already.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && list[j]->sortingOrder < list[j - 1]->sortingOrder; --j)
            std::swap(list[j], list[j - 1]);
    return list;
}

void Canvas::Walk(GameObject& node, Renderer* renderer, float alpha) const {
    if (!node.activeInHierarchy()) return;
    if (auto* group = node.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    auto* rt = node.GetComponent<RectTransform>();
    if (rt && renderer && alpha > 0)
        if (auto* g = node.GetComponent<Graphic>(); g && g->isActiveAndEnabled())
            g->DrawUi(*renderer, *rt, alpha);
    const bool masks = rt && renderer && node.GetComponent<RectMask>();
    // A mask inside a mask (a portrait in a scrolling list's cell) clips to both, and gives the
    // outer clip back when it is done, so the cells after it stay clipped.
    const std::optional<Rect> outer = clip_;
    bool hidden = false;
    if (masks) {
        Rect bounds = ScreenBounds(*rt);
        if (outer) {
            const float x0 = std::max(bounds.x, outer->x), y0 = std::max(bounds.y, outer->y);
            const float x1 = std::min(bounds.x + bounds.w, outer->x + outer->w);
            const float y1 = std::min(bounds.y + bounds.h, outer->y + outer->h);
            hidden = x1 <= x0 || y1 <= y0;  // wholly outside the outer mask: nothing of it shows
            bounds = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        clip_ = bounds;
        renderer->SetClip(bounds);
    }
    for (const auto& child : node.children()) {
        if (auto* crt = child->GetComponent<RectTransform>(); crt && rt)
            crt->Layout(rt->rect(), rt->toScreen());
        Walk(*child, hidden ? nullptr : renderer, alpha);
    }
    if (masks) {
        clip_ = outer;
        renderer->SetClip(outer.value_or(Rect{}));
    }
}

void Canvas::LayoutAndDraw(Renderer* renderer) {
    for (Canvas* canvas : Sorted()) {
        GameObject& root = canvas->gameObject();
        const float s = canvas->ScaleFactor();
        const Vec2 size = canvas->size();
        // Canvas units are y up from the lower-left corner; screen pixels are y down.
        const Affine2D toScreen{s, 0, 0, -s, 0, static_cast<float>(Screen::height())};
        if (auto* rt = root.GetComponent<RectTransform>()) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            rt->anchoredPosition = {};
            rt->sizeDelta = size;
            rt->Layout({0, 0, 0, 0}, toScreen);
        }
        canvas->Walk(root, renderer, 1);
    }
}

GameObject* Canvas::Raycast(Vec2 screen) {
    GameObject* hit = nullptr;
    for (Canvas* canvas : Sorted()) RaycastWalk(canvas->gameObject(), screen, hit);
    return hit;
}

}  // namespace engine
