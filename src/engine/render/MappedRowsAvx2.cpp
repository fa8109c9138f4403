#include "engine/render/MappedRows.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace engine::MappedRowsAvx2 {

#if defined(__AVX2__)
namespace {

// x * m / 255 rounded, lane by lane, as the four-pixel form rounds it.
inline __m256i MulDiv255(__m256i x, __m256i m) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, m), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Each pixel's weight (bits 8-15 of its 16.16 coordinate) in both of its 16-bit lanes.
inline __m256i Weights(__m256i f) {
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(f, 8), _mm256_set1_epi32(255));
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

inline __m256i Lerp(__m256i a, __m256i b, __m256i ia, __m256i wb) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, ia), _mm256_mullo_epi16(b, wb)), 8);
}

// Eight bilinear samples, tinted and laid over eight frame pixels: lane for lane the sums of the
// four-pixel form (blue and red, then green and alpha, in 16-bit lanes).
template <bool kTinted>
inline __m256i MappedOver8(__m256i p00, __m256i p01, __m256i p10, __m256i p11, __m256i fx, __m256i fy,
                           uint32_t tint, __m256i dst) {
    const __m256i mask = _mm256_set1_epi32(0x00FF00FF), w256 = _mm256_set1_epi16(256);
    const __m256i wx = Weights(fx), wy = Weights(fy);
    const __m256i ix = _mm256_sub_epi16(w256, wx), iy = _mm256_sub_epi16(w256, wy);
    __m256i br = Lerp(Lerp(_mm256_and_si256(p00, mask), _mm256_and_si256(p01, mask), ix, wx),
                      Lerp(_mm256_and_si256(p10, mask), _mm256_and_si256(p11, mask), ix, wx), iy, wy);
    __m256i ga = Lerp(Lerp(_mm256_srli_epi16(p00, 8), _mm256_srli_epi16(p01, 8), ix, wx),
                      Lerp(_mm256_srli_epi16(p10, 8), _mm256_srli_epi16(p11, 8), ix, wx), iy, wy);
    if constexpr (kTinted) {
        br = MulDiv255(br, _mm256_set1_epi32(static_cast<int>(tint & 0x00FF00FFu)));
        ga = MulDiv255(ga, _mm256_set1_epi32(static_cast<int>((tint >> 8) & 0x00FF00FFu)));
    }
    const __m256i alpha =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ga, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    br = _mm256_add_epi16(br, MulDiv255(_mm256_and_si256(dst, mask), rest));
    ga = _mm256_add_epi16(ga, MulDiv255(_mm256_srli_epi16(dst, 8), rest));
    return _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
}

// Texel pairs (left, right) of pixels 0, 1, 4, 5 in `a` and 2, 3, 6, 7 in `b`: the left and the
// right texels of pixels 0 to 7, in order.
inline void Split(__m256i a, __m256i b, __m256i& left, __m256i& right) {
    const __m256 x = _mm256_castsi256_ps(a), y = _mm256_castsi256_ps(b);
    left = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1)));
}

template <bool kTinted>
void MapRow(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, uint32_t tint,
            Fallback fallback, const void* context) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i u0 = _mm256_set1_epi32(s.u0), v0 = _mm256_set1_epi32(s.v0);
    const __m256i spanU = _mm256_set1_epi32(static_cast<int>(s.spanU));
    const __m256i spanV = _mm256_set1_epi32(static_cast<int>(s.spanV));
    const __m256i stride = _mm256_set1_epi32(s.stride);
    const __m256i stepX = _mm256_set1_epi32(8 * s.dfx), stepY = _mm256_set1_epi32(8 * s.dfy);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(fx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(s.dfx)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(fy), _mm256_mullo_epi32(lane, _mm256_set1_epi32(s.dfy)));
    const auto* texels = reinterpret_cast<const long long*>(s.pixels);
    const __m256i firstPairs = _mm256_setr_epi32(0, 1, 4, 5, 0, 0, 0, 0);
    const __m256i secondPairs = _mm256_setr_epi32(2, 3, 6, 7, 0, 0, 0, 0);
    for (int x = xs; x <= xe; x += 8, vx = _mm256_add_epi32(vx, stepX), vy = _mm256_add_epi32(vy, stepY)) {
        const int count = xe - x + 1 < 8 ? xe - x + 1 : 8;
        const __m256i ix = _mm256_srai_epi32(vx, 16), iy = _mm256_srai_epi32(vy, 16);
        const __m256i u = _mm256_sub_epi32(ix, u0), v = _mm256_sub_epi32(iy, v0);
        __m256i inside =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(u, none), _mm256_cmpgt_epi32(spanU, u)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(v, none), _mm256_cmpgt_epi32(spanV, v)));
        // Texel offsets iy * stride + ix (a 16-bit multiply-add: |iy| and the stride stay below 32768).
        __m256i at = _mm256_add_epi32(_mm256_madd_epi16(iy, stride), ix);
        __m256i valid = none;
        if (count < 8) {
            // Pixels past the row's end read the first one's texels and are left as they are.
            valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
            inside = _mm256_or_si256(inside, _mm256_andnot_si256(valid, none));
            at = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(at, _mm256_setzero_si256()), at, valid);
        }
        if (_mm256_movemask_epi8(inside) != -1) {
            const int done = x - xs;
            fallback(context, row + x, count, fx + done * s.dfx, fy + done * s.dfy);
            continue;
        }
        // Each pixel's texel pair of the upper and of the lower row, read as one 64-bit word: the
        // pairs of pixels 0, 1, 4, 5 in one vector and of 2, 3, 6, 7 in another, which the shuffles
        // below turn into one vector per texel with the pixels in order.
        const __m128i atA = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(at, firstPairs));
        const __m128i atB = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(at, secondPairs));
        const __m128i below = _mm256_castsi256_si128(stride);
        __m256i p00, p01, p10, p11;
        Split(_mm256_i32gather_epi64(texels, atA, 4), _mm256_i32gather_epi64(texels, atB, 4), p00, p01);
        Split(_mm256_i32gather_epi64(texels, _mm_add_epi32(atA, below), 4),
              _mm256_i32gather_epi64(texels, _mm_add_epi32(atB, below), 4), p10, p11);
        // Eight clear samples leave the frame as it is: the gaps between rays, the corners of a
        // turned picture. Such groups come in runs, so the test costs little where they do not.
        const __m256i any = _mm256_or_si256(_mm256_or_si256(p00, p01), _mm256_or_si256(p10, p11));
        if (_mm256_testz_si256(any, any)) continue;
        __m256i* frame = reinterpret_cast<__m256i*>(row + x);
        if (count == 8) {
            _mm256_storeu_si256(
                frame, MappedOver8<kTinted>(p00, p01, p10, p11, vx, vy, tint, _mm256_loadu_si256(frame)));
        } else {
            int* pixels = reinterpret_cast<int*>(row + x);
            const __m256i dst = _mm256_maskload_epi32(pixels, valid);
            _mm256_maskstore_epi32(pixels, valid,
                                   MappedOver8<kTinted>(p00, p01, p10, p11, vx, vy, tint, dst));
        }
    }
}

}  // namespace

bool Available() { return __builtin_cpu_supports("avx2"); }

void MapRowPlain(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, Fallback fallback,
                 const void* context) {
    MapRow<false>(s, row, xs, xe, fx, fy, 0xFFFFFFFFu, fallback, context);
}

void MapRowTinted(const Sampler& s, uint32_t* row, int xs, int xe, int32_t fx, int32_t fy, uint32_t tint,
                  Fallback fallback, const void* context) {
    MapRow<true>(s, row, xs, xe, fx, fy, tint, fallback, context);
}
#else
bool Available() { return false; }
void MapRowPlain(const Sampler&, uint32_t*, int, int, int32_t, int32_t, Fallback, const void*) {}
void MapRowTinted(const Sampler&, uint32_t*, int, int, int32_t, int32_t, uint32_t, Fallback, const void*) {}
#endif

}  // namespace engine::MappedRowsAvx2
