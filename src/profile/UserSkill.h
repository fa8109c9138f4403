#pragma once
// The player's progress with one battle skill: owned or not, videos watched towards the unlock, the
// upgrade level (0 to 100) and the gold price of the next upgrade. One record per row of the skill
// table lives in the profile; the card screen gets it from User::GetSkill and changes it through
// the setters below. Strength and prices follow the table row of the skill, in 32-bit float
// arithmetic truncated toward zero.
#include <cstdint>

#include "data/ItemID.h"

struct SkillInfo;

class UserSkill {
public:
    static constexpr std::int32_t MaxSkillLevel = 100;

    ItemID id = ItemID::None;
    bool unlocked = false;
    bool oneTimeUnlock = false;
    std::int32_t skillNext = 1;
    std::int32_t adsWatched = 0;
    std::int32_t currentLevel = 1;
    std::int32_t goldUpgrade = 0;

    UserSkill() = default;
    // A fresh record; the first upgrade costs the row's base price (0 when the table has no row).
    explicit UserSkill(ItemID skill);

    bool Unlocked() const { return unlocked; }
    std::int32_t AdsWatched() const { return adsWatched; }
    std::int32_t CurrentLevel() const { return currentLevel; }
    std::int32_t GoldUpgrade() const { return goldUpgrade; }
    std::int32_t AdsToUnlock() const;
    std::int32_t LevelToUnlock() const;

    // How much the gold price rises after each gold upgrade: a fifth of the base price.
    std::int32_t GetGoldInc() const;
    // The battle strength at the current level.
    std::int32_t GetSkillDmg() const;
    // The power the card shows, and what one more level adds to it.
    std::int32_t GetSkillPower() const;
    std::int32_t GetUpgradePower() const;

    // Skill_None only ever becomes owned; any other skill is stored and selected
    // (User::SetUsingSkill). Saved either way.
    void SetUnlocked(bool value);
    void SetAdsWatched(std::int32_t value);
    void SetGoldUpgrade(std::int32_t value);
    // Clamped to 0..MaxSkillLevel.
    void SetCurrentLevel(std::int32_t value);

    // After loading: a level or a price of 0 comes from an older build; they start over at 1 and
    // the base price. A level past 0..MaxSkillLevel, a negative video count or price (a damaged
    // file) is put back in range with a warning.
    void Repair();

    friend bool operator==(const UserSkill&, const UserSkill&) = default;

private:
    const SkillInfo* Row() const;
};
