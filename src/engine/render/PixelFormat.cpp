#include "engine/render/PixelFormat.h"

#include <algorithm>

namespace engine {

void UnpremultiplyArgb(const uint32_t* source, uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        const uint32_t a = p >> 24;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a > 0 && a < 255) {
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        uint8_t* d = rgba + i * 4;
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = static_cast<uint8_t>(a);
    }
}

}  // namespace engine
