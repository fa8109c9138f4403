#include "profile/UserSkill.h"

#include <algorithm>
#include <string>

#include "profile/RangeRepair.h"
#include "profile/SkillTable.h"
#include "profile/User.h"

namespace {
// The strength formulas of the card: base x 0.05 x (level - 1) + base, all in float, then truncated.
std::int32_t GrowByLevel(std::int32_t base, std::int32_t level) {
    const float grown =
        static_cast<float>(base) * 0.05f * static_cast<float>(level - 1) + static_cast<float>(base);
    return static_cast<std::int32_t>(grown);
}
}  // namespace

UserSkill::UserSkill(ItemID skill) : id(skill) {
    const SkillInfo* row = Row();
    goldUpgrade = row ? row->baseGoldUpgrade : 0;
}

const SkillInfo* UserSkill::Row() const { return SkillTable::Find(id); }

std::int32_t UserSkill::AdsToUnlock() const {
    const SkillInfo* row = Row();
    return row ? row->adsToUnlock : 0;
}

std::int32_t UserSkill::LevelToUnlock() const {
    const SkillInfo* row = Row();
    return row ? row->levelToUnlock : 0;
}

std::int32_t UserSkill::GetGoldInc() const {
    const SkillInfo* row = Row();
    return row ? static_cast<std::int32_t>(static_cast<float>(row->baseGoldUpgrade) * 0.2f) : 0;
}

std::int32_t UserSkill::GetSkillDmg() const {
    const SkillInfo* row = Row();
    if (!row) return 0;
    if (id == ItemID::ICE) return row->baseDmg + 5 * (currentLevel - 1);
    return GrowByLevel(row->baseDmg, currentLevel);
}

std::int32_t UserSkill::GetSkillPower() const {
    const SkillInfo* row = Row();
    return row ? GrowByLevel(row->BasePowerValue(), currentLevel) : 0;
}

std::int32_t UserSkill::GetUpgradePower() const {
    const SkillInfo* row = Row();
    return row ? static_cast<std::int32_t>(static_cast<float>(row->BasePowerValue()) * 0.05f) : 0;
}

void UserSkill::SetUnlocked(bool value) {
    User& user = User::Instance();
    if (id == ItemID::Skill_None) {
        unlocked = true;
    } else {
        unlocked = value;
        // Selecting saves only when the selection changes.
        if (user.UsingSkill() != id) {
            user.SetUsingSkill(id);
            return;
        }
    }
    user.Save();
}

void UserSkill::SetAdsWatched(std::int32_t value) {
    adsWatched = value;
    User::Instance().Save();
}

void UserSkill::SetGoldUpgrade(std::int32_t value) {
    goldUpgrade = value;
    User::Instance().Save();
}

void UserSkill::SetCurrentLevel(std::int32_t value) {
    currentLevel = std::clamp(value, 0, MaxSkillLevel);
    User::Instance().Save();
}

void UserSkill::Repair() {
    const std::string member = "skills[" + ToString(id) + "].";
    RangeRepair::Clamp(currentLevel, 0, MaxSkillLevel, member + "currentLevel");
    RangeRepair::AtLeast(adsWatched, 0, member + "adsWatched");
    if (goldUpgrade < 0)
        RangeRepair::Warn(member + "goldUpgrade", std::to_string(goldUpgrade) + " is negative");
    if (currentLevel == 0) currentLevel = 1;
    if (goldUpgrade <= 0) {
        const SkillInfo* row = Row();
        goldUpgrade = row ? row->baseGoldUpgrade : 0;
    }
}
