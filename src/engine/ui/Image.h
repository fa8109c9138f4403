#pragma once
// An interface picture: an SVG from the content folder stretched to its rectangle (or a solid
// colour without one), optionally filled left to right by `fillAmount` for bars.
#include <string>

#include "engine/render/SvgSprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    std::string picture;
    Type type = Type::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;

    Image() = default;
    explicit Image(std::string picture_, Color color_ = Color::White()) : picture(std::move(picture_)) {
        color = color_;
    }
    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;

private:
    SvgSprite cached_;
};

}  // namespace engine
