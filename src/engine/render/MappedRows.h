#pragma once
// How the software compositor samples a mapped quad's picture along a row of the frame, shared by
// SoftwareRenderer and the eight-pixel rows of MappedRowsAvx2.cpp. That file alone is compiled for
// AVX2, and is used only where the processor has it (MappedRowsAvx2::Available); it includes
// nothing but this header and the vector intrinsics, so no inline function of another header is
// ever built for AVX2 and then linked into code that runs on a processor without it.
#include <cstdint>

namespace engine {

// Where a mapped quad samples its picture: the source rectangle's texels and the step in 16.16
// fixed point from one frame pixel of a row to the next.
struct Sampler {
    const uint32_t* pixels;  // texel (0, 0)
    int stride;
    int minU, maxU, minV, maxV;
    // Samples at (u, v) with u - u0 < spanU and v - v0 < spanV (unsigned) read their four texels
    // as they are: those whose right and lower neighbours lie inside the source, and where the
    // source's outer ring is clear, also those half a texel over its edges (reading the clear
    // ring or the texture's own clear border gives what repeating the edge texels would).
    int u0, v0;
    unsigned spanU, spanV;
    int32_t dfx, dfy;
};

namespace MappedRowsAvx2 {
// Draws `count` frame pixels from `out`, the first sampling at (fx, fy), the way the plain rows do:
// the eight-pixel rows hand it the groups that sample near an edge of the source.
using Fallback = void (*)(const void* context, uint32_t* out, int count, int32_t fx, int32_t fy);

// True where this build has the AVX2 rows and the processor runs them.
bool Available();
// Frame pixels [xs, xe] of `row`, the first sampling the texture at (fx, fy), eight at a time:
// the same bits as the four-pixel rows. `tint` is premultiplied; `Tinted` multiplies by it.
void MapRowPlain(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, Fallback fallback,
                 const void* context);
void MapRowTinted(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, uint32_t tint,
                  Fallback fallback, const void* context);
}  // namespace MappedRowsAvx2

}  // namespace engine
