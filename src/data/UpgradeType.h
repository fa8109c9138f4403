#pragma once
// The kinds of hero step: a level, an evolution (star), the unlock, or nothing left to do.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class UpgradeType { Level = 0, Evolve = 1, Unlock = 2, None = 3 };

inline constexpr std::array<EnumName<UpgradeType>, 4> kUpgradeTypeNames{{
    {UpgradeType::Level, "Level"},
    {UpgradeType::Evolve, "Evolve"},
    {UpgradeType::Unlock, "Unlock"},
    {UpgradeType::None, "None"},
}};

inline std::string_view ToString(UpgradeType type) { return NameIn<UpgradeType>(kUpgradeTypeNames, type); }
