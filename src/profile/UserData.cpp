#include "profile/UserData.h"

#include <algorithm>
#include <string>

#include "data/CharacterDataManager.h"
#include "engine/core/Log.h"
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
    for (UserSkill& skill : skills) skill.Repair();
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
}
