#pragma once
// A value over time given by keys (time, value), straight between keys (or, when smooth, easing
// in and out of each key) and held flat before the first and after the last: what content uses
// where a speed, a size or a swing follows a drawn curve. An empty curve reads 0.
//
//     AnimationCurve speed{{{0, 0.05f}, {0.5f, 0.3f}}};
//     position += direction * speed.Evaluate(t);
#include <algorithm>
#include <vector>

namespace engine {

struct AnimationCurve {
    struct Key {
        float time = 0;
        float value = 0;
    };
    std::vector<Key> keys;  // in time order
    bool smooth = false;

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                           [](float time, const Key& key) { return time < key.time; });
        const Key& a = *(next - 1);
        const Key& b = *next;
        float u = (t - a.time) / (b.time - a.time);
        if (smooth) u = u * u * (3 - 2 * u);
        return a.value + (b.value - a.value) * u;
    }
};

}  // namespace engine
