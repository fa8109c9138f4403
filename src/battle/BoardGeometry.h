#pragma once
// Where the 5 x 6 board stands in the world: its size in slots, the size of a slot and the centre
// of each, which the map art matches. Every piece that places or measures the board (the grid, the
// slots, the camera, the arena the units fight in, the skills' walls and aims) reads it here.
//
//     const engine::Vec2 at = BoardGeometry::SlotCenter(2, 4);   // the slot Slot_2x4
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "profile/DoiHinh.h"

struct BoardGeometry {
    static constexpr int kColumns = 5, kRows = 6;
    // Rows below this one are the player's.
    static constexpr int kPlayerRows = 3;
    static constexpr float kSlotSize = 1.56f;
    static_assert(kColumns == DoiHinh::kColumns && kPlayerRows == DoiHinh::kPlayerRows,
                  "the saved formation covers the player's side of this board");

    static engine::Vec2 SlotCenter(int column, int row);
    // The board's outer edges: every slot with half a slot around its centre.
    static engine::Rect Bounds();
};
