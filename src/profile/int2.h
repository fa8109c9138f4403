#pragma once
// A board slot as the profile stores it: column x (0 to 4) and row y (0 to 5). Compared by value,
// so a formation can ask whether a slot is already taken.
#include <cstdint>

struct int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    int2 Clone() const { return *this; }
    friend bool operator==(const int2&, const int2&) = default;
};
