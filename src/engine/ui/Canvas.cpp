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
    if (masks) renderer->SetClip(ScreenBounds(*rt));
    for (const auto& child : node.children()) {
        if (auto* crt = child->GetComponent<RectTransform>(); crt && rt)
            crt->Layout(rt->rect(), rt->toScreen());
        Walk(*child, renderer, alpha);
    }
    if (masks) renderer->SetClip({});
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
