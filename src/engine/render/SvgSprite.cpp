#include "engine/render/SvgSprite.h"

#include "engine/render/Textures.h"

namespace engine {

const Sprite& SvgSprite::Get(const std::string& path, int pixelWidth, int pixelHeight) {
    // The generation first: a new one may have dropped the key path_ points at.
    if (generation_ != Textures::Generation() || pixelWidth != width_ || pixelHeight != height_ ||
        path != path_) {
        sprite_ = Textures::Svg(path, pixelWidth, pixelHeight, &path_);
        width_ = pixelWidth;
        height_ = pixelHeight;
        generation_ = Textures::Generation();
    }
    return sprite_;
}

}  // namespace engine
