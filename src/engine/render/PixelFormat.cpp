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

uint32_t PremultiplyRgba(const uint8_t p[4]) {
    const uint32_t a = p[3];
    return (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
           ((p[2] * a + 127) / 255);
}

uint32_t RoundTripArgb(uint32_t premultiplied) {
    const uint32_t a = premultiplied >> 24;
    if (a == 255) return premultiplied;
    uint8_t rgba[4];
    UnpremultiplyArgb(&premultiplied, rgba, 1);
    return PremultiplyRgba(rgba);
}

}  // namespace engine
