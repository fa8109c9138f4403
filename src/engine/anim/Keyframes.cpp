#include "engine/anim/Keyframes.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
float CubicBezier(float p0, float p1, float p2, float p3, float s) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}
}  // namespace

void Keyframes::AddKey(float time, std::span<const float> keyValues) {
    assert(static_cast<int>(keyValues.size()) == valueCount);
    times.push_back(time);
    values.insert(values.end(), keyValues.begin(), keyValues.end());
    curves.push_back(Curve::Linear);
    tableStart.push_back(-1);
}

void Keyframes::SetStepped(size_t key) { curves[key] = Curve::Stepped; }

void Keyframes::SetBezier(size_t key, int value, float cx1, float cy1, float cx2, float cy2) {
    if (key + 1 >= times.size()) return;  // the last key eases into nothing
    const float t0 = times[key], t1 = times[key + 1];
    const float v0 = Value(key, value), v1 = Value(key + 1, value);
    constexpr int inner = kSegments - 1;
    if (tableStart[key] < 0) {
        // Values without handles of their own stay linear within a bezier key.
        tableStart[key] = static_cast<int32_t>(tables.size());
        for (int v = 0; v < valueCount; ++v)
            for (int i = 1; i <= inner; ++i)
                tables.push_back(Value(key, v) + (Value(key + 1, v) - Value(key, v)) * i / kSegments);
    }
    curves[key] = Curve::Bezier;
    const float span = t1 - t0;
    // Handles outside the segment would make time run backwards along the curve.
    const float x1 = span > 0 ? std::clamp((cx1 - t0) / span, 0.f, 1.f) : 0.f;
    const float x2 = span > 0 ? std::clamp((cx2 - t0) / span, 0.f, 1.f) : 1.f;
    float* table = &tables[tableStart[key] + value * inner];
    for (int i = 1; i <= inner; ++i) {
        // The curve's x is monotonic with handles inside [0, 1]: bisect for the parameter.
        const float x = static_cast<float>(i) / kSegments;
        float lo = 0, hi = 1;
        for (int step = 0; step < 24; ++step) {
            const float mid = (lo + hi) / 2;
            (CubicBezier(0, x1, x2, 1, mid) < x ? lo : hi) = mid;
        }
        table[i - 1] = CubicBezier(v0, cy1, cy2, v1, (lo + hi) / 2);
    }
}

void Keyframes::Evaluate(float time, std::span<float> out) const {
    assert(!times.empty() && static_cast<int>(out.size()) == valueCount);
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    if (next == times.begin() || next == times.end()) {
        const size_t key = next == times.begin() ? 0 : times.size() - 1;
        for (int v = 0; v < valueCount; ++v) out[v] = Value(key, v);
        return;
    }
    const size_t key = static_cast<size_t>(next - times.begin()) - 1;
    const float t0 = times[key], t1 = times[key + 1];  // t0 <= time < t1, so t1 > t0
    const float fraction = (time - t0) / (t1 - t0);
    switch (curves[key]) {
        case Curve::Stepped:
            for (int v = 0; v < valueCount; ++v) out[v] = Value(key, v);
            break;
        case Curve::Linear:
            for (int v = 0; v < valueCount; ++v)
                out[v] = Value(key, v) + (Value(key + 1, v) - Value(key, v)) * fraction;
            break;
        case Curve::Bezier: {
            constexpr int inner = kSegments - 1;
            const float position = fraction * kSegments;
            const int step = std::min(static_cast<int>(position), kSegments - 1);
            const float within = position - step;
            for (int v = 0; v < valueCount; ++v) {
                const float* table = &tables[tableStart[key] + v * inner];
                const float from = step == 0 ? Value(key, v) : table[step - 1];
                const float to = step == inner ? Value(key + 1, v) : table[step];
                out[v] = from + (to - from) * within;
            }
            break;
        }
    }
}

}  // namespace engine
