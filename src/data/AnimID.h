#pragma once
// The kinds of unit animation. A configuration lists its animations by kind; tasks ask for a kind
// and the first record of that kind answers.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class AnimID {
    Idle = 0,
    Attack = 1,
    Die = 2,
    Run = 3,
    Hit = 4,
    Skill = 5,
    Ultimate = 6,
    XuatHien = 7,
    BienMat = 8,
    Walk = 9,
    Victory = 10,
    SongLai = 11,
    UI = 12,
    None = 1000,
};

inline constexpr std::array<EnumName<AnimID>, 14> kAnimIDNames{{
    {AnimID::Idle, "Idle"},
    {AnimID::Attack, "Attack"},
    {AnimID::Die, "Die"},
    {AnimID::Run, "Run"},
    {AnimID::Hit, "Hit"},
    {AnimID::Skill, "Skill"},
    {AnimID::Ultimate, "Ultimate"},
    {AnimID::XuatHien, "XuatHien"},
    {AnimID::BienMat, "BienMat"},
    {AnimID::Walk, "Walk"},
    {AnimID::Victory, "Victory"},
    {AnimID::SongLai, "SongLai"},
    {AnimID::UI, "UI"},
    {AnimID::None, "None"},
}};

inline std::string_view ToString(AnimID id) { return NameIn<AnimID>(kAnimIDNames, id); }
