#pragma once
// The pixel arithmetic of the software compositor, on premultiplied 0xAARRGGBB words: scaling by
// an alpha, tinting, bilinear blends and "source over destination". Each operation has a plain
// form and, where the machine has SSE2, a vector form that gives the same bits; the compositor's
// hash test holds them to it. Every x * m / 255 rounds as (x * m + 127) / 255 does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::blend {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// x * a / 255 for the two 8-bit channels held in bits 0-7 and 16-23 of x.
inline uint32_t MulPair(uint32_t x, uint32_t a) {
    x *= a;
    x += 0x00800080u;
    x += (x >> 8) & 0x00FF00FFu;
    return (x >> 8) & 0x00FF00FFu;
}
// A premultiplied pixel scaled by a (0-255).
inline uint32_t Scale(uint32_t p, uint32_t a) {
    return MulPair(p & 0x00FF00FFu, a) | (MulPair((p >> 8) & 0x00FF00FFu, a) << 8);
}
// Componentwise multiply by a premultiplied tint (only used when the tint is not white).
inline uint32_t Tint(uint32_t p, uint32_t tint) {
    const uint32_t a = ((p >> 24) * (tint >> 24) + 127) / 255,
                   r = (((p >> 16) & 255) * ((tint >> 16) & 255) + 127) / 255;
    const uint32_t g = (((p >> 8) & 255) * ((tint >> 8) & 255) + 127) / 255,
                   b = ((p & 255) * (tint & 255) + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}
// Source over destination, both premultiplied.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    return src + Scale(dst, 255 - a);
}
inline uint32_t Apply(uint32_t p, uint32_t tint) {
    if (tint == kWhite) return p;
    const uint32_t ta = tint >> 24;
    // A pure alpha fade (white tint) is one multiply; colours need each channel.
    if ((tint & 0x00FFFFFFu) == ((ta << 16) | (ta << 8) | ta)) return Scale(p, ta);
    return Tint(p, tint);
}
// Blend of two premultiplied pixels, w in 0..255 towards b. The plain form of a mapped sample
// is built on it; with SSE2 that sample is blended in the vector lanes instead.
[[maybe_unused]] inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// One sample of a mapped picture: the bilinear blend of four texels (p00 p01 over p10 p11, weights
// 0..255 towards the second column and row), Lerp(Lerp(p00, p01, wx), Lerp(p10, p11, wx), wy).
// MappedOver tints it and lays it over dst: Over(Apply(sample, tint), dst), with the tint left
// out when the caller knows it is white. SSE2 gives the same bits: each channel of a texel sits
// beside the same channel of its neighbour, so one multiply-add blends a pair for all four
// channels, and the sample stays in 16-bit lanes through the tint and the blend, with no branch on
// its alpha. Nothing overflows: 255 * (256 - w) + 255 * w < 32768 * 2 in each 32-bit sum, and
// 255 * 255 + 128 + 255 < 65536 in the lanes. Channels of a premultiplied pixel never pass its
// alpha, so the final sum fits a byte just as the plain one does.
#if defined(__SSE2__)
// x * m / 255 rounded, lane by lane: (x + 127) / 255 and MulPair's rounding agree for x <= 255 * 255.
inline __m128i MulDiv255(__m128i x, __m128i m) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// The tint as four 16-bit lanes; white leaves every channel as it is (x * 255 / 255 == x).
inline __m128i TintLanes(uint32_t tint) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tint)), _mm_setzero_si128());
}
// The sample's four channels in the low 16-bit lanes.
inline __m128i SampleLanes(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    auto pairs = [zero](uint32_t a, uint32_t b) {  // a0 b0 a1 b1 a2 b2 a3 b3, one channel a pair
        return _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))),
            zero);
    };
    auto weights = [](uint32_t w) {
        return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>((w << 16) | (256 - w))), 0);
    };
    const __m128i across = weights(wx);
    const __m128i top = _mm_srli_epi32(_mm_madd_epi16(pairs(p00, p01), across), 8);
    const __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(pairs(p10, p11), across), 8);
    // Each channel of the upper row beside the same channel of the lower one, then down.
    const __m128i down = _mm_madd_epi16(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)), weights(wy));
    return _mm_packs_epi32(_mm_srli_epi32(down, 8), zero);
}
// The sample alone, tinted: what MappedOver gives for an opaque sample under an opaque tint.
template <bool kTinted>
inline uint32_t MappedOpaque(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                             __m128i tint) {
    __m128i s = SampleLanes(p00, p01, p10, p11, wx, wy);
    if constexpr (kTinted) s = MulDiv255(s, tint);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
}
template <bool kTinted>
inline uint32_t MappedOver(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                           __m128i tint, uint32_t dst) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = SampleLanes(p00, p01, p10, p11, wx, wy);
    if constexpr (kTinted) s = MulDiv255(s, tint);
    // Over: s + dst * (255 - alpha) / 255, which is s itself when opaque and dst when clear.
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, MulDiv255(d, rest)), zero)));
}
// Four samples at once, lane k of every vector belonging to frame pixel k: the texels p00, p01,
// p10, p11 of each (as 32-bit pixels), the 16.16 texel coordinates whose fractions weigh them, the
// tint and the frame pixels. The same sums as MappedOver, taken two channels a register (blue and
// red, then green and alpha, in 16-bit lanes), so that four pixels share each instruction.
struct Texels4 {
    __m128i p00, p01, p10, p11;
};
template <bool kTinted>
[[gnu::always_inline]] inline __m128i MappedOver4(const Texels4& t, __m128i fx, __m128i fy, uint32_t tint,
                                                  __m128i dst) {
    const __m128i mask = _mm_set1_epi32(0x00FF00FF), w256 = _mm_set1_epi16(256);
    // Each pixel's weight in both of its 16-bit lanes.
    auto weights = [&](__m128i f) {
        const __m128i w = _mm_and_si128(_mm_srli_epi32(f, 8), _mm_set1_epi32(255));
        return _mm_or_si128(w, _mm_slli_epi32(w, 16));
    };
    const __m128i wx = weights(fx), wy = weights(fy);
    const __m128i ix = _mm_sub_epi16(w256, wx), iy = _mm_sub_epi16(w256, wy);
    auto lerp = [](__m128i a, __m128i b, __m128i ia, __m128i wb) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, wb)), 8);
    };
    auto sample = [&](auto channels) {
        return lerp(lerp(channels(t.p00), channels(t.p01), ix, wx),
                    lerp(channels(t.p10), channels(t.p11), ix, wx), iy, wy);
    };
    __m128i br = sample([&](__m128i p) { return _mm_and_si128(p, mask); });
    __m128i ga = sample([](__m128i p) { return _mm_srli_epi16(p, 8); });
    if constexpr (kTinted) {
        br = MulDiv255(br, _mm_set1_epi32(static_cast<int>(tint & 0x00FF00FFu)));
        ga = MulDiv255(ga, _mm_set1_epi32(static_cast<int>((tint >> 8) & 0x00FF00FFu)));
    }
    // Over: each pixel's alpha (the high lane of its green-alpha pair) in both of its lanes.
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    br = _mm_add_epi16(br, MulDiv255(_mm_and_si128(dst, mask), rest));
    ga = _mm_add_epi16(ga, MulDiv255(_mm_srli_epi16(dst, 8), rest));
    return _mm_or_si128(br, _mm_slli_epi16(ga, 8));
}
// Two pixels in 16-bit lanes, tinted (white passes through) and laid over two frame pixels.
inline __m128i OverPair(__m128i s, __m128i d, __m128i tint) {
    s = MulDiv255(s, tint);
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(s, MulDiv255(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}
#else
inline uint32_t TintLanes(uint32_t tint) { return tint; }
inline uint32_t Sample(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy) {
    return Lerp(Lerp(p00, p01, wx), Lerp(p10, p11, wx), wy);
}
template <bool kTinted>
inline uint32_t MappedOpaque(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                             uint32_t tint) {
    const uint32_t s = Sample(p00, p01, p10, p11, wx, wy);
    return kTinted ? Apply(s, tint) : s;
}
template <bool kTinted>
inline uint32_t MappedOver(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                           uint32_t tint, uint32_t dst) {
    const uint32_t s = Sample(p00, p01, p10, p11, wx, wy);
    return Over(kTinted ? Apply(s, tint) : s, dst);
}
#endif

// One colour laid over a run of frame pixels: dst[i] = Over(src, dst[i]).
inline void OverColor(uint32_t* dst, size_t count, uint32_t src) {
    if ((src >> 24) == 255) {
        std::fill_n(dst, count, src);
        return;
    }
    if ((src >> 24) == 0) return;  // premultiplied: a clear colour is all zeros
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), white = TintLanes(kWhite);
    const __m128i lanes = _mm_unpacklo_epi64(white, white);
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = OverPair(s, _mm_unpacklo_epi8(d, zero), lanes);
        const __m128i hi = OverPair(s, _mm_unpackhi_epi8(d, zero), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) dst[i] = Over(src, dst[i]);
}

// A run of pixels tinted and laid over the frame: dst[i] = Over(Apply(src[i], tint), dst[i]).
inline void OverRow(const uint32_t* src, uint32_t* dst, size_t count, uint32_t tint) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_unpacklo_epi64(TintLanes(tint), TintLanes(tint));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = OverPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), lanes);
        const __m128i hi = OverPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    if (tint == kWhite)
        for (; i < count; ++i) dst[i] = Over(src[i], dst[i]);
    else
        for (; i < count; ++i) dst[i] = Over(Apply(src[i], tint), dst[i]);
}

}  // namespace engine::blend
