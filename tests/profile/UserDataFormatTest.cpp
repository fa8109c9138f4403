// The profile's stored stream: every member survives encoding and decoding, the stream has the
// record names, member names and types other readers of the format expect, and decoding copes with
// streams from older builds while refusing ones that are not a profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "profile/UserDataFormat.h"

using namespace engine::nrbf;

namespace {

// No member at its default, ItemIDs without a name among them (72, 2000).
UserData EveryMemberSet() {
    UserData d;
    d.Init();
    d.items = {
        {ItemID::Gold, 1234}, {ItemID::Music, 0}, {static_cast<ItemID>(72), -5}, {ItemID::PlayingLevel, 9}};
    d.heroes[3].unlocked = true;
    d.heroes[3].videoUnlock = 2;
    d.heroes[3].level = 7;
    d.heroes[3].curMaxLevel = 10;
    d.heroes[3].upStarCount = 1;
    d.heroes[3].enemyLevelUpCount = 4;
    d.heroes.push_back(UserHero(static_cast<ItemID>(2000)));
    d.heroIDs.push_back(static_cast<ItemID>(2000));
    d.tutCompleted = true;
    d.usingHero = static_cast<ItemID>(72);
    d.map = 3;
    d.winCountMap = {{0, 4}, {3, 11}};
    d.doiHinh.quanIDs.push_back(ItemID::Danh_Gan_5);
    d.doiHinh.quanSlots.push_back({1, 2});
    d.sessionCount = 17;
    d.completedTutID = {0, 6, 6};
    d._goldBuyMeele = 288 + 128;
    d._goldBuyRange = 288 + 256;
    d._mapIndex = 5;
    d._spriteBossIndex = 2;
    d.thuaSlotRangeAds = 1;
    d.thuaSlotMeeleAds = 2;
    d.isWatchAdsBuyUnit = true;
    d._usingSkill = ItemID::ICE;
    d.skills[2].unlocked = true;
    d.skills[2].oneTimeUnlock = true;
    d.skills[2].skillNext = 3;
    d.skills[2].adsWatched = 2;
    d.skills[2].currentLevel = 42;
    d.skills[2].goldUpgrade = 9000;
    d.nextSkill = 4;
    d.isOpenPopupCard = true;
    d.unpaidReward = 1850;
    return d;
}

Document Parse(const std::vector<std::uint8_t>& bytes) { return Reader::Read(bytes); }

std::vector<std::string> MemberNames(const ClassRecord& c) {
    std::vector<std::string> names;
    for (const Member& m : c.members) names.push_back(m.name);
    return names;
}

const Member& MemberOf(const ClassRecord& c, std::string_view name) {
    for (const Member& m : c.members)
        if (m.name == name) return m;
    throw std::runtime_error("no member " + std::string(name));
}

}  // namespace

TEST(UserDataFormat, EveryMemberRoundTrips) {
    UserData fresh;
    fresh.Init();
    for (const UserData& d : {fresh, EveryMemberSet()}) {
        const UserData back = UserDataFormat::Decode(UserDataFormat::Encode(d));
        EXPECT_EQ(back, d);
        EXPECT_EQ(back.usingHero, d.usingHero);
        EXPECT_EQ(UserDataFormat::Encode(back), UserDataFormat::Encode(d))
            << "a decoded profile writes the same bytes";
    }
}

TEST(UserDataFormat, RecordsHaveTheStoredNamesAndTypes) {
    const Document doc = Parse(UserDataFormat::Encode(EveryMemberSet()));
    const ClassRecord& root = doc.RootClass();
    EXPECT_EQ(root.name, "UserData");
    EXPECT_TRUE(root.typed) << "members with names and types";
    EXPECT_EQ(MemberNames(root), (std::vector<std::string>{"items",
                                                           "heroes",
                                                           "heroIDs",
                                                           "tutCompleted",
                                                           "usingHero",
                                                           "map",
                                                           "winCountMap",
                                                           "doiHinh",
                                                           "sessionCount",
                                                           "completedTutID",
                                                           "_goldBuyMeele",
                                                           "_goldBuyRange",
                                                           "_mapIndex",
                                                           "_spriteBossIndex",
                                                           "thuaSlotRangeAds",
                                                           "thuaSlotMeeleAds",
                                                           "isWatchAdsBuyUnit",
                                                           "_usingSkill",
                                                           "skills",
                                                           "nextSkill",
                                                           "isOpenPopupCard",
                                                           "unpaidReward"}));

    const struct {
        const char* member;
        BinaryType kind;
        std::string typeStart;  // class name of the declared type, or empty for a primitive
        PrimitiveType primitive;
    } declared[] = {
        {"items", BinaryType::SystemClass, "System.Collections.Generic.Dictionary`2[[ItemID, Assembly-CSharp",
         PrimitiveType::None},
        {"heroes", BinaryType::SystemClass, "System.Collections.Generic.List`1[[UserHero, Assembly-CSharp",
         PrimitiveType::None},
        {"heroIDs", BinaryType::SystemClass, "System.Collections.Generic.List`1[[ItemID, ",
         PrimitiveType::None},
        {"tutCompleted", BinaryType::Primitive, "", PrimitiveType::Boolean},
        {"usingHero", BinaryType::Class, "ItemID", PrimitiveType::None},
        {"map", BinaryType::Primitive, "", PrimitiveType::Int32},
        {"winCountMap", BinaryType::SystemClass,
         "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib", PrimitiveType::None},
        {"doiHinh", BinaryType::Class, "DoiHinh", PrimitiveType::None},
        {"completedTutID", BinaryType::SystemClass, "System.Collections.Generic.List`1[[System.Int32, ",
         PrimitiveType::None},
        {"isWatchAdsBuyUnit", BinaryType::Primitive, "", PrimitiveType::Boolean},
        {"_usingSkill", BinaryType::Class, "ItemID", PrimitiveType::None},
        {"skills", BinaryType::SystemClass, "System.Collections.Generic.List`1[[UserSkill, ",
         PrimitiveType::None},
        {"unpaidReward", BinaryType::Primitive, "", PrimitiveType::Int32},
    };
    for (const auto& d : declared) {
        const MemberType& type = MemberOf(root, d.member).type;
        EXPECT_EQ(type.kind, d.kind) << d.member;
        EXPECT_EQ(type.className.rfind(d.typeStart, 0), 0u) << d.member << ": " << type.className;
        EXPECT_EQ(type.primitive, d.primitive) << d.member;
    }

    // ItemID: an enumeration record of one Int32 member value__, the number itself.
    const ClassRecord& usingHero = doc.Class(root.Get("usingHero"));
    EXPECT_EQ(usingHero.name, "ItemID");
    ASSERT_EQ(MemberNames(usingHero), std::vector<std::string>{"value__"});
    EXPECT_EQ(usingHero.Get("value__"), Value(std::int32_t{72}));

    // The standard list and dictionary shapes.
    EXPECT_EQ(MemberNames(doc.Class(root.Get("heroes"))),
              (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(MemberNames(doc.Class(root.Get("items"))),
              (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    const ClassRecord& pair =
        doc.Class(doc.Array(doc.Class(root.Get("items")).Get("KeyValuePairs")).elements[0]);
    EXPECT_EQ(MemberNames(pair), (std::vector<std::string>{"key", "value"}));

    const ClassRecord& hero = doc.Class(doc.ListItems(root.Get("heroes"))[0]);
    EXPECT_EQ(hero.name, "UserHero");
    EXPECT_EQ(MemberNames(hero),
              (std::vector<std::string>{"id", "unlocked", "videoUnlock", "level", "curMaxLevel",
                                        "upStarCount", "enemyLevelUpCount"}));
    const ClassRecord& skill = doc.Class(doc.ListItems(root.Get("skills"))[0]);
    EXPECT_EQ(skill.name, "UserSkill");
    EXPECT_EQ(MemberNames(skill), (std::vector<std::string>{"id", "unlocked", "oneTimeUnlock", "skillNext",
                                                            "adsWatched", "currentLevel", "goldUpgrade"}));
    const ClassRecord& doiHinh = doc.Class(root.Get("doiHinh"));
    EXPECT_EQ(MemberNames(doiHinh), (std::vector<std::string>{"quanIDs", "quanSlots"}));
    const ClassRecord& slot = doc.Class(doc.ListItems(doiHinh.Get("quanSlots"))[0]);
    EXPECT_EQ(slot.name, "int2");
    EXPECT_EQ(MemberNames(slot), (std::vector<std::string>{"x", "y"}));
}

TEST(UserDataFormat, AMapThatNeverHeldAnEntryHasNoKeyValuePairs) {
    UserData d;
    d.Init();
    const Document doc = Parse(UserDataFormat::Encode(d));
    const ClassRecord& wins = doc.Class(doc.RootClass().Get("winCountMap"));
    EXPECT_EQ(wins.Find("KeyValuePairs"), nullptr);
    EXPECT_EQ(wins.Get("HashSize"), Value(std::int32_t{0}));
    d.winCountMap[2] = 1;
    const Document filled = Parse(UserDataFormat::Encode(d));
    EXPECT_NE(filled.Class(filled.RootClass().Get("winCountMap")).Find("KeyValuePairs"), nullptr);
}

// What another writer (an older build, the runtime itself) may store: members missing, lists with
// spare capacity, a different library version, nulls where the game never writes them.
TEST(UserDataFormat, ReadsStreamsOfOtherShapes) {
    Writer w;
    const std::string_view otherLibrary =
        "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    const ClassType itemId = Writer::Enum("ItemID", otherLibrary);
    const ClassType hero =
        Writer::Class("UserHero", otherLibrary,
                      {{"id", itemId}, {"unlocked", TypeRef::Boolean()}, {"level", TypeRef::Int32()}});
    const ClassType root = Writer::Class("UserData", otherLibrary,
                                         {{"sessionCount", TypeRef::Int32()},
                                          {"heroes", StandardTypes::List(hero)},
                                          {"items", StandardTypes::Dictionary(itemId, TypeRef::Int32())},
                                          {"completedTutID", StandardTypes::List(TypeRef::Int32())},
                                          {"doiHinh", TypeRef::Named("DoiHinh", otherLibrary)}});
    const Value heroes = w.List(hero,
                                {w.New(hero, {w.EnumValue(itemId, 1401), true, 4}), Value{},
                                 w.New(hero, {w.EnumValue(itemId, 1450), false, 2})},
                                {.capacity = 8, .version = 40});
    const Value items = w.Dictionary(itemId, TypeRef::Int32(), {{w.EnumValue(itemId, 10), 77}},
                                     {.version = 9, .hashSize = 7});
    const auto bytes = w.Finish(w.New(root, {5, heroes, items, Value{}, Value{}}));

    const UserData d = UserDataFormat::Decode(bytes);
    EXPECT_EQ(d.sessionCount, 5);
    ASSERT_EQ(d.heroes.size(), 2u) << "the null entry is skipped";
    EXPECT_EQ(d.heroes[0].id, ItemID::Danh_Gan_2);
    EXPECT_TRUE(d.heroes[0].unlocked);
    EXPECT_EQ(d.heroes[0].level, 4);
    EXPECT_EQ(d.heroes[0].curMaxLevel, UserHero::StartMaxLevel)
        << "a member the stream lacks keeps its fresh value";
    EXPECT_EQ(d.heroes[1].id, ItemID::Danh_Xa_1);
    EXPECT_EQ(d.items, (std::map<ItemID, std::int32_t>{{ItemID::Gold, 77}}));
    EXPECT_TRUE(d.completedTutID.empty());
    EXPECT_TRUE(d.doiHinh.quanIDs.empty());
    EXPECT_EQ(d._goldBuyMeele, UserData::BaseGold);
    EXPECT_EQ(d._usingSkill, ItemID::Skill_None);
    EXPECT_EQ(d.unpaidReward, 0) << "a file from before the reward was kept owes nothing";
}

TEST(UserDataFormat, RefusesWhatIsNotAProfile) {
    const auto stream = [](std::string rootName, std::vector<Field> fields, auto values) {
        Writer w;
        const ClassType root = Writer::Class(std::move(rootName), "Assembly-CSharp", std::move(fields));
        return w.Finish(w.New(root, values(w)));
    };
    const ClassType itemId = Writer::Enum("ItemID", "Assembly-CSharp");
    const ClassType other = Writer::Enum("TutID", "Assembly-CSharp");
    auto profile = UserDataFormat::Encode(EveryMemberSet());
    const auto truncated = std::vector<std::uint8_t>(profile.begin(), profile.begin() + profile.size() / 2);

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    } cases[] = {
        {"a foreign root",
         stream("ShopData", {{"count", TypeRef::Int32()}}, [](Writer&) { return std::vector<Value>{3}; }),
         "the root is a ShopData, expected UserData"},
        {"a member of another type",
         stream("UserData", {{"sessionCount", TypeRef::Boolean()}},
                [](Writer&) { return std::vector<Value>{true}; }),
         "UserData.sessionCount"},
        {"another enumeration where an ItemID belongs",
         stream("UserData", {{"usingHero", other}},
                [&](Writer& w) { return std::vector<Value>{w.EnumValue(other, 1)}; }),
         "UserData.usingHero: the value is a TutID, expected ItemID"},
        {"an ItemID member that is null",
         stream("UserData", {{"_usingSkill", itemId}}, [](Writer&) { return std::vector<Value>{Value{}}; }),
         "UserData._usingSkill"},
        {"half a stream", truncated, "offset"},
        {"no stream at all", {}, "offset 0"},
    };
    for (const auto& c : cases) {
        try {
            UserDataFormat::Decode(c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}
