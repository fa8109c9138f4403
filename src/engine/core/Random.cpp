#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 generator(0x4D4C6567u);
    return generator;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }
std::mt19937_64& Random::Generator() { return Engine(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Plain modulo over 64 bits: the bias is far below anything a game can notice, and unlike
    // the standard distributions the sequence is the same on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float min, float maxInclusive) {
    const double unit = static_cast<double>(Engine()() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (maxInclusive - min) * unit);
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace engine
