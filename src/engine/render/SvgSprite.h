#pragma once
// A drawable's own memory of the picture it drew last: asks the texture cache again only when the
// picture or its drawn size changes (or the cache dropped textures), so a steady frame makes no
// lookups and no allocations. The path it compares with is the cache's own copy, so that a pooled
// effect drawing for the first time mid-battle allocates nothing either.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

class SvgSprite {
public:
    const Sprite& Get(const std::string& path, int pixelWidth, int pixelHeight);

private:
    std::string_view path_;  // the texture cache's key: valid while its generation is
    int width_ = -1, height_ = -1;
    uint64_t generation_ = 0;
    Sprite sprite_;
};

}  // namespace engine
