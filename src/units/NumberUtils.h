#pragma once
// The compact number forms every screen uses: ToKMB (12345, 123.5K, 1.23M, 1.5B) and Rounding (up
// to a round figure). Invariant formatting: "." as decimal point, no group separators, trailing
// zeros dropped, halves rounded away from zero.
#include <cstdint>
#include <string>

class NumberUtils {
public:
    static std::string ToKMB(std::int64_t num);
    static std::int64_t Rounding(std::int64_t num);
};
