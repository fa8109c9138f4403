#pragma once
// The variant tag of an animation (attacking upward or downward on the board). It is also the
// direction value a hit carries to the unit it strikes, so the battle code shares this type.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class AnimDirection { Len = 0, Xuong = 1 };

inline constexpr std::array<EnumName<AnimDirection>, 2> kAnimDirectionNames{{
    {AnimDirection::Len, "Len"},
    {AnimDirection::Xuong, "Xuong"},
}};

inline std::string_view ToString(AnimDirection direction) {
    return NameIn<AnimDirection>(kAnimDirectionNames, direction);
}
