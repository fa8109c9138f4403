#pragma once
// The side a unit faces or was hit from (up and down keep the game's words Len and Xuong).
enum class Direction { Len = 0, Xuong = 1, Left = 2, Right = 3, Both = 4 };
