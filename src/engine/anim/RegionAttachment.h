#pragma once
// A picture placed on a slot's bone: the only kind of attachment the game draws. `local` maps the
// unit square (0,0)-(1,1) onto the picture's rectangle in bone space, u to the right, v upward
// (skeleton space has y up), so (0,0) is the picture's bottom-left corner.
#include <string>

#include "engine/core/Affine2D.h"
#include "engine/core/Color.h"

namespace engine {

struct RegionAttachment {
    std::string name;
    std::string picture;  // the "path" of the export, else its name
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 32, height = 32;
    Color color;
    Affine2D local;
};

}  // namespace engine
