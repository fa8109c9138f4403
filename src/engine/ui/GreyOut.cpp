#include "engine/ui/GreyOut.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Color GreyOut::Grey(Color c, float shade) {
    const float lightness = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * shade;
    return {lightness, lightness, lightness, c.a};
}

void GreyOut::SetGrey(bool grey) {
    if (grey == grey_) return;
    grey_ = grey;
    if (grey) {
        found_.clear();
        gameObject().GetComponentsInChildren(found_, true);
        kept_.clear();
        for (Graphic* g : found_) {
            kept_.emplace_back(g, g->color);
            g->color = Grey(g->color, shade);
        }
        return;
    }
    for (auto& [graphic, color] : kept_)
        if (Graphic* g = graphic.get()) g->color = color;
    kept_.clear();
}

}  // namespace engine
