#pragma once
// A curve over time given by keys (time, value), as authored content draws one: between two keys
// the value eases in and out (flat at every key), before the first key it holds the first value
// and after the last the last. An empty curve reads 0 everywhere.
#include <algorithm>
#include <vector>

struct CurveKey {
    float time = 0;
    float value = 0;
    bool operator==(const CurveKey&) const = default;
};

struct Curve {
    std::vector<CurveKey> keys;  // by rising time

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                           [](float at, const CurveKey& key) { return at < key.time; });
        const CurveKey& a = *(next - 1);
        const CurveKey& b = *next;
        const float u = (t - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * u * u * (3 - 2 * u);
    }
};
