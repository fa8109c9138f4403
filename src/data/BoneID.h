#pragma once
// The named attachment points of a unit's skeleton (hands, feet, belly) that tasks and effects ask
// for by role instead of by the skeleton's own bone names.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class BoneID { TayTrai = 0, TayPhai = 1, ChanTrai = 2, ChanPhai = 3, Bung = 4 };

inline constexpr std::array<EnumName<BoneID>, 5> kBoneIDNames{{
    {BoneID::TayTrai, "TayTrai"},
    {BoneID::TayPhai, "TayPhai"},
    {BoneID::ChanTrai, "ChanTrai"},
    {BoneID::ChanPhai, "ChanPhai"},
    {BoneID::Bung, "Bung"},
}};

inline std::string_view ToString(BoneID id) { return NameIn<BoneID>(kBoneIDNames, id); }
