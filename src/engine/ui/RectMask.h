#pragma once
// Clips the drawing of its children to its own rectangle (scroll lists, bars).
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
