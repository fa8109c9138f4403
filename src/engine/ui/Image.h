#pragma once
// An interface picture: an SVG from the content folder stretched to its rectangle (or a solid
// colour without one), optionally filled left to right by `fillAmount` for bars, or sliced: the
// picture's corners keep their size (`border`, in picture units, shown one canvas unit each) while
// its edges and middle stretch, so one panel picture serves panels of every size.
#include <string>

#include "engine/render/SvgSprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    std::string picture;
    Type type = Type::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;
    float border = 0;  // Sliced: the width of every corner, picture units

    Image() = default;
    explicit Image(std::string picture_, Color color_ = Color::White()) : picture(std::move(picture_)) {
        color = color_;
    }
    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;

private:
    void DrawSliced(Renderer& renderer, const RectTransform& rect, Color tint);

    SvgSprite cached_;
};

}  // namespace engine
