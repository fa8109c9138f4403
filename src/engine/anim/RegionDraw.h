#pragma once
// One picture to draw, as Skeleton::BuildDrawList hands it to the renderer: which picture, where
// (the unit square (0,0)-(1,1), v upward, mapped to world) and in what colour.
#include <string_view>

#include "engine/core/Affine2D.h"
#include "engine/core/Color.h"

namespace engine {

struct RegionDraw {
    std::string_view picture;  // lives as long as the SkeletonData
    Affine2D world;
    Color color;  // skeleton colour x slot colour x attachment colour
    int slot = 0;
};

}  // namespace engine
