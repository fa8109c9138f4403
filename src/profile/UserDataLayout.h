#pragma once
// The profile's stored layout, named once: each stored record's class name and its members in
// stored order with the C++ member that holds each. Everything that reads or writes the stream walks
// these lists: UserDataFormat's generic reader, UserDataStream's direct writer and reader, the
// generic writer the tests compare them with, and the save inspector. A member's stored type
// follows from its C++ type (StoredType below): std::int32_t is Int32, bool is Boolean, ItemID the
// ItemID enumeration, a std::vector the runtime's List`1, a std::map its Dictionary`2, and a record
// with a layout its class of the game's library.
//
//     ForEachMember(hero, [](std::string_view name, auto& member) { ... });   // "id", hero.id, ...
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/ItemID.h"
#include "engine/nrbf/ClassType.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/UserData.h"
#include "profile/UserDataFormat.h"

template <class Record, class T>
struct StoredMember {
    std::string_view name;
    T Record::*member;
};

template <class Record, class T>
constexpr StoredMember<Record, T> Stored(std::string_view name, T Record::*member) {
    return {name, member};
}

// Specialised for each stored record: `name` and `members`.
template <class Record>
struct StoredLayout;

template <>
struct StoredLayout<int2> {
    static constexpr std::string_view name = "int2";
    static constexpr auto members = std::make_tuple(Stored("x", &int2::x), Stored("y", &int2::y));
};

template <>
struct StoredLayout<DoiHinh> {
    static constexpr std::string_view name = "DoiHinh";
    static constexpr auto members =
        std::make_tuple(Stored("quanIDs", &DoiHinh::quanIDs), Stored("quanSlots", &DoiHinh::quanSlots));
};

template <>
struct StoredLayout<UserHero> {
    static constexpr std::string_view name = "UserHero";
    static constexpr auto members = std::make_tuple(
        Stored("id", &UserHero::id), Stored("unlocked", &UserHero::unlocked),
        Stored("videoUnlock", &UserHero::videoUnlock), Stored("level", &UserHero::level),
        Stored("curMaxLevel", &UserHero::curMaxLevel), Stored("upStarCount", &UserHero::upStarCount),
        Stored("enemyLevelUpCount", &UserHero::enemyLevelUpCount));
};

template <>
struct StoredLayout<UserSkill> {
    static constexpr std::string_view name = "UserSkill";
    static constexpr auto members = std::make_tuple(
        Stored("id", &UserSkill::id), Stored("unlocked", &UserSkill::unlocked),
        Stored("oneTimeUnlock", &UserSkill::oneTimeUnlock), Stored("skillNext", &UserSkill::skillNext),
        Stored("adsWatched", &UserSkill::adsWatched), Stored("currentLevel", &UserSkill::currentLevel),
        Stored("goldUpgrade", &UserSkill::goldUpgrade));
};

template <>
struct StoredLayout<UserData> {
    static constexpr std::string_view name = "UserData";
    static constexpr auto members = std::make_tuple(
        Stored("items", &UserData::items), Stored("heroes", &UserData::heroes),
        Stored("heroIDs", &UserData::heroIDs), Stored("tutCompleted", &UserData::tutCompleted),
        Stored("usingHero", &UserData::usingHero), Stored("map", &UserData::map),
        Stored("winCountMap", &UserData::winCountMap), Stored("doiHinh", &UserData::doiHinh),
        Stored("sessionCount", &UserData::sessionCount), Stored("completedTutID", &UserData::completedTutID),
        Stored("_goldBuyMeele", &UserData::_goldBuyMeele), Stored("_goldBuyRange", &UserData::_goldBuyRange),
        Stored("_mapIndex", &UserData::_mapIndex), Stored("_spriteBossIndex", &UserData::_spriteBossIndex),
        Stored("thuaSlotRangeAds", &UserData::thuaSlotRangeAds),
        Stored("thuaSlotMeeleAds", &UserData::thuaSlotMeeleAds),
        Stored("isWatchAdsBuyUnit", &UserData::isWatchAdsBuyUnit),
        Stored("_usingSkill", &UserData::_usingSkill), Stored("skills", &UserData::skills),
        Stored("nextSkill", &UserData::nextSkill), Stored("isOpenPopupCard", &UserData::isOpenPopupCard),
        Stored("unpaidReward", &UserData::unpaidReward));
};

template <class T>
concept StoredRecord = requires {
    StoredLayout<std::remove_const_t<T>>::members;
};

// Calls f(name, member) for each member in stored order; const records give const members.
template <class Record, class F>
requires StoredRecord<Record>
void ForEachMember(Record& record, F&& f) {
    std::apply([&](const auto&... m) { (f(m.name, record.*(m.member)), ...); },
               StoredLayout<std::remove_const_t<Record>>::members);
}

template <class Record, class T>
std::type_identity<T> MemberTypeOf(const StoredMember<Record, T>&) {
    return {};
}

// Calls f(name, std::type_identity<Member>{}) for each member in stored order.
template <class Record, class F>
requires StoredRecord<Record>
void ForEachMemberType(F&& f) {
    std::apply([&](const auto&... m) { (f(m.name, MemberTypeOf(m)), ...); }, StoredLayout<Record>::members);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

// The .NET type a C++ member is stored as. Records and ItemID answer their class layout (ClassType),
// which the generic writer builds instances of.
template <class T>
engine::nrbf::ClassType StoredClass();

template <class T>
engine::nrbf::TypeRef StoredType() {
    using engine::nrbf::StandardTypes;
    using engine::nrbf::TypeRef;
    if constexpr (std::is_same_v<T, std::int32_t>)
        return TypeRef::Int32();
    else if constexpr (std::is_same_v<T, bool>)
        return TypeRef::Boolean();
    else if constexpr (IsVector<T>::value)
        return StandardTypes::List(StoredType<typename T::value_type>());
    else if constexpr (IsMap<T>::value)
        return StandardTypes::Dictionary(StoredType<typename T::key_type>(),
                                         StoredType<typename T::mapped_type>());
    else
        return StoredClass<T>();
}

template <class T>
engine::nrbf::ClassType StoredClass() {
    if constexpr (std::is_same_v<T, ItemID>) {
        return engine::nrbf::Writer::Enum("ItemID", UserDataFormat::kLibrary);
    } else {
        std::vector<engine::nrbf::Field> fields;
        ForEachMemberType<T>([&](std::string_view name, auto type) {
            fields.emplace_back(std::string(name), StoredType<typename decltype(type)::type>());
        });
        return engine::nrbf::Writer::Class(std::string(StoredLayout<T>::name), UserDataFormat::kLibrary,
                                           std::move(fields));
    }
}
