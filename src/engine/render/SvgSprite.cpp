#include "engine/render/SvgSprite.h"

#include "engine/render/Textures.h"

namespace engine {

const Sprite& SvgSprite::Get(const std::string& path, int pixelWidth, int pixelHeight) {
    if (pixelWidth != width_ || pixelHeight != height_ || generation_ != Textures::Generation() ||
        path != path_) {
        sprite_ = Textures::Svg(path, pixelWidth, pixelHeight);
        path_ = path;
        width_ = pixelWidth;
        height_ = pixelHeight;
        generation_ = Textures::Generation();
    }
    return sprite_;
}

}  // namespace engine
