#pragma once
// Conversions between the pixel layouts the drawing code meets: premultiplied 0xAARRGGBB words
// (cairo's surfaces, the software frame) and straight-alpha RGBA bytes (textures, PNG files).
#include <cstddef>
#include <cstdint>

namespace engine {

// Writes `count` straight RGBA pixels from premultiplied 0xAARRGGBB words.
void UnpremultiplyArgb(const uint32_t* source, uint8_t* rgba, size_t count);
// Straight RGBA bytes premultiplied into a 0xAARRGGBB word, each channel rounded to nearest.
uint32_t PremultiplyRgba(const uint8_t rgba[4]);
// The word that unpremultiplying to straight RGBA and premultiplying again makes of a premultiplied
// one: itself when opaque, zero when clear, the two roundings otherwise.
uint32_t RoundTripArgb(uint32_t premultiplied);

}  // namespace engine
