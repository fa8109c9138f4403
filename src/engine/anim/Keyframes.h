#pragma once
// Keyed numbers of one timeline (a bone's rotation, its x and y, a slot's colour channels): the
// keys' times, their values and how each key eases into the next one (linear, stepped or a cubic
// bezier). Bezier segments are sampled once at load so that evaluating a frame is a table lookup.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Keyframes {
public:
    explicit Keyframes(int valueCount = 1) : valueCount(valueCount) {}

    int ValueCount() const { return valueCount; }
    size_t KeyCount() const { return times.size(); }
    float Time(size_t key) const { return times[key]; }
    float Value(size_t key, int value) const { return values[key * valueCount + value]; }
    float LastTime() const { return times.empty() ? 0.f : times.back(); }

    // Building: keys in time order; each key eases linearly into the next until told otherwise.
    void AddKey(float time, std::span<const float> keyValues);
    void SetStepped(size_t key);
    // The handles of the segment from `key` to the next key for one value, in seconds and in the
    // value's own units (the newer exports' form). Handle times are kept inside the segment.
    void SetBezier(size_t key, int value, float cx1, float cy1, float cx2, float cy2);

    // Writes ValueCount() values; a time before the first key reads the first key.
    void Evaluate(float time, std::span<float> out) const;

private:
    enum class Curve : uint8_t { Linear, Stepped, Bezier };
    static constexpr int kSegments = 16;  // table steps per bezier segment

    int valueCount;
    std::vector<float> times;
    std::vector<float> values;        // valueCount per key
    std::vector<Curve> curves;        // per key: from this key to the next
    std::vector<int32_t> tableStart;  // per key, into `tables`; -1 without a bezier
    std::vector<float> tables;        // per bezier key and value: the value at kSegments - 1 inner steps
};

}  // namespace engine
