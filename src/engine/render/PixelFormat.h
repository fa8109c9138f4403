#pragma once
// Conversions between the pixel layouts the drawing code meets: premultiplied 0xAARRGGBB words
// (cairo's surfaces, the software frame) and straight-alpha RGBA bytes (textures, PNG files).
#include <cstddef>
#include <cstdint>

namespace engine {

// Writes `count` straight RGBA pixels from premultiplied 0xAARRGGBB words.
void UnpremultiplyArgb(const uint32_t* source, uint8_t* rgba, size_t count);

}  // namespace engine
