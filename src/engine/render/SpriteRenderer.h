#pragma once
// Draws an SVG picture (or a tinted solid rectangle when it has none) in the world at its
// object's transform, `size` world units wide and high around `pivot`.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderable.h"
#include "engine/render/SvgSprite.h"

namespace engine {

class SpriteRenderer : public Renderable {
public:
    std::string picture;     // content path, empty for a solid rectangle
    Vec2 size{1, 1};         // world units; a height of 0 keeps the picture's aspect
    Vec2 pivot{0.5f, 0.5f};  // 0,0 lower-left .. 1,1 upper-right
    Color color = Color::White();
    bool flipX = false, flipY = false;
    // 0 wide: the picture is rasterised at the size it is drawn. Otherwise once at this many
    // pixels (a height of 0 keeps the picture's aspect) and drawn scaled: for pictures that grow,
    // shrink or stretch every frame and would be rasterised again at each new size.
    Vec2 rasterSize{0, 0};

    SpriteRenderer() = default;
    SpriteRenderer(std::string picture_, Vec2 size_) : picture(std::move(picture_)), size(size_) {}

    // World size after keeping the aspect (if height is 0).
    Vec2 DrawSize() const;
    void Draw(const Camera& camera, Renderer& renderer) override;
    // Rasterises the picture at the size Draw would draw it now, drawing nothing (see
    // Textures::HoldRasterising).
    void PreparePicture(const Camera& camera);

private:
    // The picture at its size on screen, its corners in `corners`.
    const Sprite& Picture(const Camera& camera, Vec2 (&corners)[4]);
    SvgSprite cached_;
};

}  // namespace engine
