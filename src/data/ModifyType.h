#pragma once
// How an upgrade modifier changes an attribute.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class ModifyType { Percent = 0, Add = 1, Unlock = 2 };

inline constexpr std::array<EnumName<ModifyType>, 3> kModifyTypeNames{{
    {ModifyType::Percent, "Percent"},
    {ModifyType::Add, "Add"},
    {ModifyType::Unlock, "Unlock"},
}};

inline std::string_view ToString(ModifyType type) { return NameIn<ModifyType>(kModifyTypeNames, type); }
