#pragma once
// The fixed table of battle skills, one row per kind, in the card screen's order. The card popup
// shows it as PopupCard.dictSkillsInfo; it lives here, below the screens, because the skill records
// of the profile, the battle start and the developer panel read it too. Lookups take the first row
// with the id.
#include <array>

#include "profile/SkillInfo.h"

class SkillTable {
public:
    // clang-format off
    static constexpr std::array<SkillInfo, 5> dictSkillsInfo{{
        {ItemID::Skill_None, 0, 0, "", 0, "0", 0, ItemID::None},
        {ItemID::CAB, 1, 5, "呼叫CAB连续攻击敌人", 25, "100", 1000, ItemID::Danh_Gan_1},
        {ItemID::ICE, 2, 10, "随机冰冻敌人", 0, "500", 2000, ItemID::Danh_Gan_3},
        {ItemID::BALL, 2, 15, "攻击所有敌人5秒", 150, "1000", 3000, ItemID::Danh_Xa_5},
        {ItemID::GUN, 2, 25, "在纵队中射击敌人", 200, "2000", 4000, ItemID::Danh_Xa_8},
    }};
    // clang-format on

    // The row of id, or nothing.
    static const SkillInfo* Find(ItemID id);
};
