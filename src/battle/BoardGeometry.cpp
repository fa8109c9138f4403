#include "battle/BoardGeometry.h"

namespace {
constexpr float kBoardCenterY = -0.9f;
constexpr float kHalfGap = 0.35f;  // the lane between the two halves of the board
}  // namespace

engine::Vec2 BoardGeometry::SlotCenter(int column, int row) {
    const float x = (column - (kColumns - 1) / 2.f) * kSlotSize;
    const float rowFromMiddle = row - (kRows - 1) / 2.f;
    const float y = kBoardCenterY + rowFromMiddle * kSlotSize + (row >= kRows / 2 ? kHalfGap : -kHalfGap);
    return {x, y};
}

engine::Rect BoardGeometry::Bounds() {
    constexpr float half = kSlotSize / 2;
    const engine::Vec2 low = SlotCenter(0, 0), high = SlotCenter(kColumns - 1, kRows - 1);
    return {low.x - half, low.y - half, high.x - low.x + kSlotSize, high.y - low.y + kSlotSize};
}
