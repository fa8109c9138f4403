#include "profile/UserData.h"

#include <algorithm>
#include <string>

#include "data/CharacterDataManager.h"
#include "engine/core/Log.h"
#include "profile/RangeRepair.h"
#include "profile/SkillTable.h"

std::vector<ItemID> UserData::UnitTiers() {
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    std::vector<ItemID> tiers;
    tiers.reserve(registry.meelesMergerOrder.size() + registry.rangesMergerOrder.size());
    for (const auto* list : {&registry.meelesMergerOrder, &registry.rangesMergerOrder})
        for (const CharacterData& data : *list) tiers.push_back(data.id);
    return tiers;
}

void UserData::Init() {
    items.clear();
    heroIDs = UnitTiers();
    heroes.clear();
    for (ItemID tier : heroIDs) heroes.emplace_back(tier);
    skills.clear();
    for (const SkillInfo& row : SkillTable::dictSkillsInfo) skills.emplace_back(row.id);
    _usingSkill = ItemID::Skill_None;
    usingHero = ItemType::defaultHero;
    completedTutID.clear();
    tutCompleted = false;
    map = 0;
    winCountMap.clear();
    sessionCount = -1;
    doiHinh = DoiHinh{{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{4, 0}, {2, 0}}};
}

void UserData::Repair() {
    for (ItemID tier : UnitTiers()) {
        const bool present = std::any_of(heroes.begin(), heroes.end(),
                                         [tier](const UserHero& hero) { return hero.id == tier; });
        if (!present) heroes.emplace_back(tier);
    }
    for (const SkillInfo& row : SkillTable::dictSkillsInfo) {
        const bool present = std::any_of(skills.begin(), skills.end(),
                                         [&row](const UserSkill& skill) { return skill.id == row.id; });
        if (!present) skills.emplace_back(row.id);
    }
    for (UserHero& hero : heroes) hero.Repair();
    for (UserSkill& skill : skills) skill.Repair();
    RepairFormation();
    for (auto& [id, count] : items) RangeRepair::AtLeast(count, 0, "items[" + ToString(id) + "]");
    for (auto& [number, wins] : winCountMap)
        RangeRepair::AtLeast(wins, 0, "winCountMap[" + std::to_string(number) + "]");
    RangeRepair::AtLeast(map, 0, "map");
    RangeRepair::AtLeast(unpaidReward, 0, "unpaidReward");
    RangeRepair::AtLeast(sessionCount, -1, "sessionCount");
    RangeRepair::AtLeast(_goldBuyMeele, BaseGold, "_goldBuyMeele");
    RangeRepair::AtLeast(_goldBuyRange, BaseGold, "_goldBuyRange");
    RangeRepair::AtLeast(_mapIndex, 0, "_mapIndex");
    RangeRepair::AtLeast(_spriteBossIndex, 0, "_spriteBossIndex");
    RangeRepair::AtLeast(thuaSlotRangeAds, 0, "thuaSlotRangeAds");
    RangeRepair::AtLeast(thuaSlotMeeleAds, 0, "thuaSlotMeeleAds");
}

void UserData::RepairFormation() {
    auto& ids = doiHinh.quanIDs;
    auto& slots = doiHinh.quanSlots;
    if (ids.size() != slots.size()) {
        engine::Log::Warning("The saved formation has " + std::to_string(ids.size()) + " units for " +
                             std::to_string(slots.size()) + " slots; keeping the first " +
                             std::to_string(std::min(ids.size(), slots.size())));
        const std::size_t both = std::min(ids.size(), slots.size());
        ids.resize(both);
        slots.resize(both);
    }
    // A unit the board cannot place would be lost from the board at its next save anyway.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int2 slot = slots[i];
        const std::string unit = "doiHinh unit " + ToString(ids[i]) + " at (" + std::to_string(slot.x) +
                                 ", " + std::to_string(slot.y) + ")";
        if (!DoiHinh::OnPlayerSide(slot)) {
            RangeRepair::Warn(unit, "off the player's side of the board; dropped");
        } else if (std::find(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(kept), slot) !=
                   slots.begin() + static_cast<std::ptrdiff_t>(kept)) {
            RangeRepair::Warn(unit, "a second unit on that slot; dropped");
        } else {
            ids[kept] = ids[i];
            slots[kept] = slot;
            ++kept;
        }
    }
    ids.resize(kept);
    slots.resize(kept);
}
