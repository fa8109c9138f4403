#pragma once
// Shows a locked item greyed: every picture and label under this element takes its own colour's
// grey (same lightness, no hue), darkened by `shade`, and gets it back when unlocked. The colours
// in force when it greys are the ones given back, so set an item's colours before greying it; a
// graphic added under it while grey stays as it is until the next SetGrey(true).
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

class GreyOut : public Component {
public:
    float shade = 0.6f;

    void SetGrey(bool grey);
    bool grey() const { return grey_; }
    // The grey a colour shows as (alpha kept).
    static Color Grey(Color c, float shade);
    bool WantsUpdate() const override { return false; }

private:
    bool grey_ = false;
    std::vector<std::pair<Ref<Graphic>, Color>> kept_;
    std::vector<Graphic*> found_;
};

}  // namespace engine
