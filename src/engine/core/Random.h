#pragma once
// The one seeded generator behind every random draw of the game, so that a run with the same
// seed and input repeats exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    static float value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine
