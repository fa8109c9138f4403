#include "engine/ui/ScrollGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace engine {

void ScrollGrid::SetCount(int count) {
    count_ = std::max(0, count);
    scroll_ = velocity_ = 0;
    Rebind();
}

void ScrollGrid::Rebind() {
    for (Cell& cell : cells_) cell.index = -1;
    scroll_ = std::clamp(scroll_, 0.f, maxScroll());
    Place();
}

void ScrollGrid::SetScroll(float offset) {
    scroll_ = std::clamp(offset, 0.f, maxScroll());
    velocity_ = 0;
    Place();
}

float ScrollGrid::ViewHeight() const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return 0;
    return rt->laidOut() ? rt->rect().h : rt->sizeDelta.y;
}

float ScrollGrid::contentHeight() const {
    const int cols = std::max(1, columns);
    const int rows = (count_ + cols - 1) / cols;
    if (rows == 0) return 0;
    return 2 * padding + rows * cellSize.y + (rows - 1) * spacing.y;
}

float ScrollGrid::maxScroll() const { return std::max(0.f, contentHeight() - ViewHeight()); }

GameObject* ScrollGrid::CellFor(int index) const {
    for (const Cell& cell : cells_)
        if (cell.index == index && index >= 0) return cell.object.get();
    return nullptr;
}

void ScrollGrid::Place() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const int cols = std::max(1, columns);
    const float rowStep = cellSize.y + spacing.y;
    const float view = ViewHeight();
    const int firstRow = rowStep > 0 ? std::max(0, static_cast<int>((scroll_ - padding) / rowStep)) : 0;
    const int rowsInView = rowStep > 0 ? static_cast<int>(std::ceil(view / rowStep)) + 1 : 1;
    // A list that one screenful of cells covers keeps item k on cell k, however it scrolls.
    const bool short_ = count_ <= rowsInView * cols;
    const int first = short_ ? 0 : firstRow * cols;
    const int wanted = short_ ? count_ : std::min(count_ - first, rowsInView * cols);
    while (static_cast<int>(cells_.size()) < wanted && makeCell) {
        GameObject& made = makeCell(gameObject());
        cells_.push_back({&made, -1});
    }
    const float width = rt->laidOut() ? rt->rect().w : rt->sizeDelta.x;
    const float rowWidth = cols * cellSize.x + (cols - 1) * spacing.x;
    const float left = (width - rowWidth) / 2;
    for (size_t k = 0; k < cells_.size(); ++k) {
        GameObject* object = cells_[k].object.get();
        if (!object) continue;
        const int index = first + static_cast<int>(k);
        const bool shown = static_cast<int>(k) < wanted;
        if (object->activeSelf() != shown) object->SetActive(shown);
        if (!shown) {
            cells_[k].index = -1;
            continue;
        }
        if (auto* cellRt = object->GetComponent<RectTransform>()) {
            const int row = index / cols, col = index % cols;
            cellRt->anchorMin = cellRt->anchorMax = {0, 1};
            cellRt->pivot = {0.5f, 0.5f};
            cellRt->sizeDelta = cellSize;
            cellRt->anchoredPosition = {left + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                                        scroll_ - padding - row * rowStep - cellSize.y / 2};
        }
        if (cells_[k].index != index) {
            cells_[k].index = index;
            if (bindCell) bindCell(*object, index);
        }
    }
}

bool ScrollGrid::Hit(Vec2 at) const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return false;
    // Only the grid itself (not a popup drawn over it).
    for (GameObject* o = Canvas::Raycast(at); o; o = o->parent())
        if (o == &gameObject()) return true;
    return false;
}

void ScrollGrid::Wheel() {
    // A notch away from the player scrolls back up; the glide carries it `wheelStep` units.
    if (Input::wheel() == 0 || tracking_ || !Hit(Input::mousePosition())) return;
    velocity_ -= Input::wheel() * wheelStep * deceleration;
}

void ScrollGrid::Drag() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    const Vec2 at = Input::mousePosition();
    if (Input::GetMouseButtonDown()) {
        if (Hit(at)) {
            tracking_ = true;
            dragging_ = false;
            pressAt_ = at;
            pressScroll_ = lastScroll_ = scroll_;
            velocity_ = 0;
        }
    }
    const float dt = Time::unscaledDeltaTime();
    if (tracking_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
        // Screen y grows downwards, the canvas's upwards: a finger moving up scrolls on.
        const float moved = rt->toScreen().Inverse().ApplyVector(at - pressAt_).y;
        if (!dragging_ && std::fabs(moved) > dragThreshold) {
            dragging_ = true;
            UiInput::CancelPress();
        }
        if (dragging_) {
            scroll_ = std::clamp(pressScroll_ + moved, 0.f, maxScroll());
            // The release comes where the last move left the finger: it keeps the speed.
            if (dt > 0 && Input::GetMouseButton()) velocity_ = (scroll_ - lastScroll_) / dt;
            lastScroll_ = scroll_;
        }
    }
    if (tracking_ && Input::GetMouseButtonUp()) {
        tracking_ = false;
        if (!dragging_) velocity_ = 0;
        dragging_ = false;
    } else if (!tracking_ && velocity_ != 0) {
        scroll_ += velocity_ * dt;
        velocity_ *= std::exp(-deceleration * dt);
        if (scroll_ <= 0 || scroll_ >= maxScroll() || std::fabs(velocity_) < 5) velocity_ = 0;
        scroll_ = std::clamp(scroll_, 0.f, maxScroll());
    }
}

void ScrollGrid::Update() {
    Wheel();
    Drag();
    Place();
}

}  // namespace engine
