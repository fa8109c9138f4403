#include "ProfileJson.h"

#include <string>

namespace {
using nlohmann::ordered_json;

ordered_json Item(ItemID id) {
    if (IsNamed(id)) return std::string(NameOf(id));
    return static_cast<std::int32_t>(id);
}

ordered_json Items(const std::vector<ItemID>& ids) {
    ordered_json out = ordered_json::array();
    for (ItemID id : ids) out.push_back(Item(id));
    return out;
}
}  // namespace

ordered_json ProfileJson::FromUserData(const UserData& d) {
    ordered_json items = ordered_json::object();
    for (const auto& [id, value] : d.items) items[ToString(id)] = value;
    ordered_json heroes = ordered_json::array();
    for (const UserHero& h : d.heroes)
        heroes.push_back({{"id", Item(h.id)},
                          {"unlocked", h.unlocked},
                          {"videoUnlock", h.videoUnlock},
                          {"level", h.level},
                          {"curMaxLevel", h.curMaxLevel},
                          {"upStarCount", h.upStarCount},
                          {"enemyLevelUpCount", h.enemyLevelUpCount}});
    ordered_json wins = ordered_json::object();
    for (const auto& [map, count] : d.winCountMap) wins[std::to_string(map)] = count;
    ordered_json slots = ordered_json::array();
    for (const int2& slot : d.doiHinh.quanSlots) slots.push_back({{"x", slot.x}, {"y", slot.y}});
    ordered_json skills = ordered_json::array();
    for (const UserSkill& s : d.skills)
        skills.push_back({{"id", Item(s.id)},
                          {"unlocked", s.unlocked},
                          {"oneTimeUnlock", s.oneTimeUnlock},
                          {"skillNext", s.skillNext},
                          {"adsWatched", s.adsWatched},
                          {"currentLevel", s.currentLevel},
                          {"goldUpgrade", s.goldUpgrade}});

    ordered_json out;
    out["items"] = std::move(items);
    out["heroes"] = std::move(heroes);
    out["heroIDs"] = Items(d.heroIDs);
    out["tutCompleted"] = d.tutCompleted;
    out["usingHero"] = Item(d.usingHero);
    out["map"] = d.map;
    out["winCountMap"] = std::move(wins);
    out["doiHinh"] = {{"quanIDs", Items(d.doiHinh.quanIDs)}, {"quanSlots", std::move(slots)}};
    out["sessionCount"] = d.sessionCount;
    out["completedTutID"] = d.completedTutID;
    out["_goldBuyMeele"] = d._goldBuyMeele;
    out["_goldBuyRange"] = d._goldBuyRange;
    out["_mapIndex"] = d._mapIndex;
    out["_spriteBossIndex"] = d._spriteBossIndex;
    out["thuaSlotRangeAds"] = d.thuaSlotRangeAds;
    out["thuaSlotMeeleAds"] = d.thuaSlotMeeleAds;
    out["isWatchAdsBuyUnit"] = d.isWatchAdsBuyUnit;
    out["_usingSkill"] = Item(d._usingSkill);
    out["skills"] = std::move(skills);
    out["nextSkill"] = d.nextSkill;
    out["isOpenPopupCard"] = d.isOpenPopupCard;
    return out;
}
