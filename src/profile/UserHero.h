#pragma once
// The player's progress with one unit tier: owned or not, its level, the highest level reachable
// before the next evolution, and the evolutions done (which pick its skin). One record per tier
// lives in the profile; the hero screens and the merge get it from User::GetHero and change it
// through the setters below, which save the profile (the members are the stored form; write them
// directly only when building a record that is not live).
#include <cstdint>

#include "data/ItemID.h"
#include "data/UpgradeType.h"

class CharacterData;

class UserHero {
public:
    static constexpr std::int32_t StartLevel = 1;
    static constexpr std::int32_t StartMaxLevel = 5;
    static constexpr std::int32_t AllMaxLevel = 10;
    static constexpr std::int32_t MaxLevelUpgrade = 5;

    ItemID id = ItemID::None;
    bool unlocked = false;
    std::int32_t videoUnlock = 0;
    std::int32_t level = StartLevel;
    std::int32_t curMaxLevel = StartMaxLevel;
    std::int32_t upStarCount = 0;
    std::int32_t enemyLevelUpCount = 1;

    UserHero() = default;
    // A fresh record: the first melee and the first ranged tier are owned from the start.
    explicit UserHero(ItemID tier);

    bool Unlocked() const { return unlocked; }
    std::int32_t Level() const { return level; }
    std::int32_t CurMaxLevel() const { return curMaxLevel; }
    std::int32_t UpStarCount() const { return upStarCount; }
    // The configuration's star plus the evolutions done.
    std::int32_t Star() const;
    // The skeleton skin the player's hero wears now: its look for the evolutions done in the
    // process theme (SpineData::PlayerSkin), never the enemy's colourway; 0 while it has no skin.
    std::int32_t SkinIdx() const;
    // The next step the hero screens offer.
    ::UpgradeType UpgradeType() const;
    // Whether the next level can be paid from the player's counters now.
    bool CanUpLevel() const;
    // No tier is a hero in ItemType's sense, so this is false for every record.
    bool CanEvolve() const;

    // Each stores the value and saves the profile, except where said.
    void SetLevel(std::int32_t value);  // raises OnUpLevelHero
    void SetUpStarCount(std::int32_t value);
    void SetCurMaxLevel(std::int32_t value);
    // Selects this hero (User::SetUsingHero) and raises OnUnlockHero.
    void SetUnlocked(bool value);
    void SetVideoUnlock(std::int32_t value);
    void SetEnemyLevelUpCount(std::int32_t value);

    // After loading: a level outside StartLevel..AllMaxLevel, a level cap outside
    // StartMaxLevel..AllMaxLevel or a negative evolution count (a damaged file) is put back in
    // range with a warning.
    void Repair();

    friend bool operator==(const UserHero&, const UserHero&) = default;

private:
    const CharacterData* Data() const;
};
