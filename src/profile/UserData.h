#pragma once
// The stored profile: the counter store, hero and skill progress, the saved formation, the unit
// prices, tutorial progress and a few flags, as one record written whole after every change. The
// members are in stored order (the file names them, so never rename one). User owns the one live
// record and is the only writer; UserDataFormat turns it into the stored stream and back.
#include <cstdint>
#include <map>
#include <vector>

#include "data/ItemID.h"
#include "data/ItemType.h"
#include "profile/DoiHinh.h"
#include "profile/UserHero.h"
#include "profile/UserSkill.h"

class UserDataFormat;

class UserData {
public:
    using Format = UserDataFormat;  // how DataPersistent reads and writes it

    static constexpr std::int32_t BaseGold = 288;  // first price of a unit
    static constexpr std::int32_t GoldInc = 128;   // rise of the price after each gold purchase

    std::map<ItemID, std::int32_t> items;
    std::vector<UserHero> heroes;
    std::vector<ItemID> heroIDs;  // written at creation; nothing reads it
    bool tutCompleted = false;
    ItemID usingHero = ItemType::defaultHero;
    std::int32_t map = 0;
    std::map<std::int32_t, std::int32_t> winCountMap;
    DoiHinh doiHinh;
    // Starts minus one: the start-up raises it on every start, so the first run plays at 0.
    std::int32_t sessionCount = -1;
    std::vector<std::int32_t> completedTutID;  // TutID values; may repeat
    std::int32_t _goldBuyMeele = BaseGold;
    std::int32_t _goldBuyRange = BaseGold;
    std::int32_t _mapIndex = 0;
    std::int32_t _spriteBossIndex = 0;
    std::int32_t thuaSlotRangeAds = 0;
    std::int32_t thuaSlotMeeleAds = 0;
    bool isWatchAdsBuyUnit = false;
    ItemID _usingSkill = ItemID::Skill_None;
    std::vector<UserSkill> skills;
    std::int32_t nextSkill = 1;
    bool isOpenPopupCard = false;
    // Gold of the last battle's reward not paid yet: set when the lucky spin opens (the level is
    // counted by then), lowered as each of its coins lands. Left over by a run that ended before the
    // spin paid, it is paid at the next start. Newest member: older files lack it and read 0.
    std::int32_t unpaidReward = 0;

    // A new profile without its starting gold (User adds that through its counter write): a fresh
    // record for every unit tier and skill, and the two starting units on the board.
    void Init();
    // After loading a stored profile: tiers and skills added since it was written get fresh records
    // (heroIDs stays as stored), and each hero and skill record repairs itself. Values no play can
    // reach (a damaged or hand-edited file) are repaired with a warning naming the member, never
    // kept: a formation whose two lists differ in length keeps only the entries that have both, a
    // unit off the player's side of the board or on a slot already taken is dropped, a negative
    // counter or count becomes 0, a price below BaseGold becomes BaseGold. Unit ids without a name
    // stay (a later build's tiers).
    void Repair();

    // The unit tiers of the configuration, melee merge order first, then ranged.
    static std::vector<ItemID> UnitTiers();

    friend bool operator==(const UserData&, const UserData&) = default;

private:
    void RepairFormation();
};
