#pragma once
// Marks an interface subtree as modal: a press that lands anywhere in it belongs to the interface,
// so the game under it (the board, its drags) never sees the press, even where no button is hit.
// Popups carry one on their root, over a full-screen dim that catches every press around the panel.
#include "engine/core/Component.h"

namespace engine {

class InputBlock : public Component {
public:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
