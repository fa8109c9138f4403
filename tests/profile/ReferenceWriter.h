#pragma once
// The profile built as a record tree and written by the engine's generic writer, whose output is
// checked against the runtime's own streams. The game's direct encoder must give the same bytes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/nrbf/ClassType.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/UserData.h"
#include "profile/UserDataFormat.h"

namespace reference {
using engine::nrbf::ClassType;
using engine::nrbf::StandardTypes;
using engine::nrbf::TypeRef;
using engine::nrbf::Value;
using engine::nrbf::Writer;

// The class layouts, made once: every save writes the same declarations.
struct Layouts {
    ClassType itemId = Writer::Enum("ItemID", UserDataFormat::kLibrary);
    ClassType int2 =
        Writer::Class("int2", UserDataFormat::kLibrary, {{"x", TypeRef::Int32()}, {"y", TypeRef::Int32()}});
    TypeRef itemIdList = StandardTypes::List(itemId);
    TypeRef int2List = StandardTypes::List(int2);
    TypeRef intList = StandardTypes::List(TypeRef::Int32());
    ClassType doiHinh = Writer::Class("DoiHinh", UserDataFormat::kLibrary,
                                      {{"quanIDs", itemIdList}, {"quanSlots", int2List}});
    ClassType hero = Writer::Class("UserHero", UserDataFormat::kLibrary,
                                   {{"id", itemId},
                                    {"unlocked", TypeRef::Boolean()},
                                    {"videoUnlock", TypeRef::Int32()},
                                    {"level", TypeRef::Int32()},
                                    {"curMaxLevel", TypeRef::Int32()},
                                    {"upStarCount", TypeRef::Int32()},
                                    {"enemyLevelUpCount", TypeRef::Int32()}});
    ClassType skill = Writer::Class("UserSkill", UserDataFormat::kLibrary,
                                    {{"id", itemId},
                                     {"unlocked", TypeRef::Boolean()},
                                     {"oneTimeUnlock", TypeRef::Boolean()},
                                     {"skillNext", TypeRef::Int32()},
                                     {"adsWatched", TypeRef::Int32()},
                                     {"currentLevel", TypeRef::Int32()},
                                     {"goldUpgrade", TypeRef::Int32()}});
    TypeRef heroList = StandardTypes::List(hero);
    TypeRef skillList = StandardTypes::List(skill);
    TypeRef itemMap = StandardTypes::Dictionary(itemId, TypeRef::Int32());
    TypeRef winMap = StandardTypes::Dictionary(TypeRef::Int32(), TypeRef::Int32());
    ClassType userData = Writer::Class("UserData", UserDataFormat::kLibrary,
                                       {{"items", itemMap},
                                        {"heroes", heroList},
                                        {"heroIDs", itemIdList},
                                        {"tutCompleted", TypeRef::Boolean()},
                                        {"usingHero", itemId},
                                        {"map", TypeRef::Int32()},
                                        {"winCountMap", winMap},
                                        {"doiHinh", doiHinh},
                                        {"sessionCount", TypeRef::Int32()},
                                        {"completedTutID", intList},
                                        {"_goldBuyMeele", TypeRef::Int32()},
                                        {"_goldBuyRange", TypeRef::Int32()},
                                        {"_mapIndex", TypeRef::Int32()},
                                        {"_spriteBossIndex", TypeRef::Int32()},
                                        {"thuaSlotRangeAds", TypeRef::Int32()},
                                        {"thuaSlotMeeleAds", TypeRef::Int32()},
                                        {"isWatchAdsBuyUnit", TypeRef::Boolean()},
                                        {"_usingSkill", itemId},
                                        {"skills", skillList},
                                        {"nextSkill", TypeRef::Int32()},
                                        {"isOpenPopupCard", TypeRef::Boolean()}});
};

inline const Layouts& Layout() {
    static const Layouts layouts;
    return layouts;
}

class Encoder {
public:
    std::vector<std::uint8_t> Run(const UserData& d) {
        const Layouts& l = Layout();
        std::vector<std::pair<Value, Value>> items;
        items.reserve(d.items.size());
        for (const auto& [id, count] : d.items) items.emplace_back(Item(id), count);
        std::vector<std::pair<Value, Value>> wins(d.winCountMap.begin(), d.winCountMap.end());
        std::vector<Value> tuts(d.completedTutID.begin(), d.completedTutID.end());
        return w_.Finish(w_.New(l.userData, {w_.Dictionary(l.itemId, TypeRef::Int32(), items),
                                             Heroes(d.heroes),
                                             Items(d.heroIDs),
                                             d.tutCompleted,
                                             Item(d.usingHero),
                                             d.map,
                                             w_.Dictionary(TypeRef::Int32(), TypeRef::Int32(), wins),
                                             Formation(d.doiHinh),
                                             d.sessionCount,
                                             w_.List(TypeRef::Int32(), std::move(tuts)),
                                             d._goldBuyMeele,
                                             d._goldBuyRange,
                                             d._mapIndex,
                                             d._spriteBossIndex,
                                             d.thuaSlotRangeAds,
                                             d.thuaSlotMeeleAds,
                                             d.isWatchAdsBuyUnit,
                                             Item(d._usingSkill),
                                             Skills(d.skills),
                                             d.nextSkill,
                                             d.isOpenPopupCard}));
    }

private:
    Value Item(ItemID id) { return w_.EnumValue(Layout().itemId, static_cast<std::int32_t>(id)); }

    Value Items(const std::vector<ItemID>& ids) {
        std::vector<Value> values;
        values.reserve(ids.size());
        for (ItemID id : ids) values.push_back(Item(id));
        return w_.List(Layout().itemId, std::move(values));
    }

    Value Formation(const DoiHinh& doiHinh) {
        const Layouts& l = Layout();
        std::vector<Value> slots;
        slots.reserve(doiHinh.quanSlots.size());
        for (const int2& slot : doiHinh.quanSlots) slots.push_back(w_.New(l.int2, {slot.x, slot.y}));
        return w_.New(l.doiHinh, {Items(doiHinh.quanIDs), w_.List(l.int2, std::move(slots))});
    }

    Value Heroes(const std::vector<UserHero>& heroes) {
        const Layouts& l = Layout();
        std::vector<Value> values;
        values.reserve(heroes.size());
        for (const UserHero& h : heroes)
            values.push_back(w_.New(l.hero, {Item(h.id), h.unlocked, h.videoUnlock, h.level, h.curMaxLevel,
                                             h.upStarCount, h.enemyLevelUpCount}));
        return w_.List(l.hero, std::move(values));
    }

    Value Skills(const std::vector<UserSkill>& skills) {
        const Layouts& l = Layout();
        std::vector<Value> values;
        values.reserve(skills.size());
        for (const UserSkill& s : skills)
            values.push_back(w_.New(l.skill, {Item(s.id), s.unlocked, s.oneTimeUnlock, s.skillNext,
                                              s.adsWatched, s.currentLevel, s.goldUpgrade}));
        return w_.List(l.skill, std::move(values));
    }

    Writer w_;
};

inline std::vector<std::uint8_t> Encode(const UserData& data) { return Encoder().Run(data); }
}  // namespace reference
