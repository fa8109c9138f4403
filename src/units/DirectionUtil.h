#pragma once
// Turning a facing around: what a hit with no attacker comes from.
#include "units/Direction.h"

class DirectionUtil {
public:
    static constexpr Direction Opposite(Direction direction) {
        return direction == Direction::Right ? Direction::Left : Direction::Right;
    }
};
