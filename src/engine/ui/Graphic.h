#pragma once
// Base of every visible interface element (images, text): a colour, whether it catches pointer
// presses, and drawing into its laid-out rectangle with the alpha of its canvas groups.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Renderer;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // For an element whose own scale animates (a pop, a burst, a swelling coin): its pixels are
    // made once at its scale-1 size and the drawn quad is scaled, instead of a new raster (and a new
    // cached texture) for every size it passes through.
    bool rasterAtRestScale = false;

    virtual void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) = 0;
    bool WantsUpdate() const override { return false; }

protected:
    // What the element's rasters are sized by: the scales that animate (its own while
    // rasterAtRestScale, and those of every transform above it marked scaleAnimates); 1 otherwise.
    float RasterScaleX() const;
    float RasterScaleY() const;

private:
    float RasterScale(int axis) const;
};

}  // namespace engine
