// The MS-NRBF writer against the .NET runtime's own output: the runtime's streams write back to the
// same bytes, the builder reproduces them from plain values, and a game record maps to and from the
// tree with the reading helpers.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"
#include "support/NrbfRuntimeVectors.h"
#include "support/NrbfTestStreams.h"

using namespace engine::nrbf;

namespace {

// The made-up game classes of nrbf-runtime/Probe.cs, as a game's save code would declare them.
struct ProbeTypes {
    ClassType kind = Writer::Enum("Kind", "Assembly-CSharp");
    ClassType pos =
        Writer::Class("Pos", "Assembly-CSharp", {{"x", TypeRef::Int32()}, {"y", TypeRef::Int32()}});
    ClassType hero =
        Writer::Class("Hero", "Assembly-CSharp",
                      {{"id", kind}, {"unlocked", TypeRef::Boolean()}, {"level", TypeRef::Int32()}});
    ClassType squad =
        Writer::Class("Squad", "Assembly-CSharp",
                      {{"ids", StandardTypes::List(kind)}, {"slots", StandardTypes::List(pos)}});
    ClassType save = Writer::Class("Save", "Assembly-CSharp",
                                   {{"items", StandardTypes::Dictionary(kind, TypeRef::Int32())},
                                    {"heroes", StandardTypes::List(hero)},
                                    {"flag", TypeRef::Boolean()},
                                    {"name", TypeRef::String()},
                                    {"speed", TypeRef::Single()},
                                    {"wins", StandardTypes::Dictionary(TypeRef::Int32(), TypeRef::Int32())},
                                    {"squad", squad},
                                    {"tuts", StandardTypes::List(TypeRef::Int32())},
                                    {"current", kind},
                                    {"count", TypeRef::Int32()}});
};

// What a game keeps in memory for the made-up Save class.
struct SaveData {
    std::map<int32_t, int32_t> items;  // Kind -> count
    struct Hero {
        int32_t id;
        bool unlocked;
        int32_t level;
    };
    std::vector<Hero> heroes;
    bool flag = false;
    std::string name;
    float speed = 0;
    std::map<int32_t, int32_t> wins;
    std::vector<int32_t> squadIds;
    std::vector<std::pair<int32_t, int32_t>> squadSlots;
    std::vector<int32_t> tuts;
    int32_t current = 0;
    int32_t count = 0;
};

SaveData FromTree(const Document& doc) {
    const ClassRecord& save = doc.RootClass();
    if (save.name != "Save") throw FormatError("not a Save: " + save.name);
    SaveData s;
    for (const auto& [key, value] : doc.DictionaryEntries(save.Get("items")))
        s.items[doc.EnumValue(key)] = value.AsInt32();
    for (const Value& h : doc.ListItems(save.Get("heroes"))) {
        const ClassRecord& hero = doc.Class(h);
        s.heroes.push_back(
            {doc.EnumValue(hero.Get("id")), hero.Get("unlocked").AsBool(), hero.Get("level").AsInt32()});
    }
    s.flag = save.Get("flag").AsBool();
    s.name = save.Get("name").AsString();
    s.speed = save.Get("speed").AsSingle();
    for (const auto& [key, value] : doc.DictionaryEntries(save.Get("wins")))
        s.wins[key.AsInt32()] = value.AsInt32();
    const ClassRecord& squad = doc.Class(save.Get("squad"));
    for (const Value& id : doc.ListItems(squad.Get("ids"))) s.squadIds.push_back(doc.EnumValue(id));
    for (const Value& slot : doc.ListItems(squad.Get("slots"))) {
        const ClassRecord& p = doc.Class(slot);
        s.squadSlots.emplace_back(p.Get("x").AsInt32(), p.Get("y").AsInt32());
    }
    for (const Value& t : doc.ListItems(save.Get("tuts"))) s.tuts.push_back(t.AsInt32());
    s.current = doc.EnumValue(save.Get("current"));
    s.count = save.Get("count").AsInt32();
    return s;
}

std::vector<uint8_t> ToStream(const SaveData& s) {
    const ProbeTypes t;
    Writer w;
    const auto kind = [&](int32_t v) { return w.EnumValue(t.kind, v); };
    std::vector<std::pair<Value, Value>> items;
    for (auto [k, v] : s.items) items.emplace_back(kind(k), v);
    std::vector<Value> heroes;
    for (const SaveData::Hero& h : s.heroes)
        heroes.push_back(w.New(t.hero, {kind(h.id), h.unlocked, h.level}));
    std::vector<std::pair<Value, Value>> wins;
    for (auto [k, v] : s.wins) wins.emplace_back(k, v);
    std::vector<Value> ids, slots, tuts;
    for (int32_t id : s.squadIds) ids.push_back(kind(id));
    for (auto [x, y] : s.squadSlots) slots.push_back(w.New(t.pos, {x, y}));
    for (int32_t tut : s.tuts) tuts.push_back(tut);
    const Value squad = w.New(t.squad, {w.List(t.kind, ids), w.List(t.pos, slots)});
    return w.Finish(
        w.New(t.save, {w.Dictionary(t.kind, TypeRef::Int32(), items), w.List(t.hero, heroes), s.flag, s.name,
                       s.speed, w.Dictionary(TypeRef::Int32(), TypeRef::Int32(), wins), squad,
                       w.List(TypeRef::Int32(), tuts), kind(s.current), s.count}));
}

}  // namespace

TEST(NrbfWriter, RuntimeStreamsWriteBackUnchanged) {
    const std::pair<const char*, const std::vector<uint8_t>*> streams[] = {
        {"save", &nrbf_vectors::kSave},
        {"hero list", &nrbf_vectors::kHeroList},
        {"40 counters", &nrbf_vectors::kCounters40},
        {"emptied map", &nrbf_vectors::kEmptiedMap},
        {"string map", &nrbf_vectors::kStringMap},
        {"string list", &nrbf_vectors::kStringList},
        {"document call", nullptr},
        {"document return", nullptr},
        {"every record kind", nullptr},
    };
    const std::vector<uint8_t> handBuilt[] = {nrbf_streams::DocumentMethodCall(),
                                              nrbf_streams::DocumentMethodReturn(),
                                              nrbf_streams::EveryRecordKind()};
    int hand = 0;
    for (auto [name, bytes] : streams) {
        const std::vector<uint8_t>& in = bytes ? *bytes : handBuilt[hand++];
        const std::vector<uint8_t> out = Writer::Write(Reader::Read(in));
        EXPECT_EQ(out, in) << name;
        EXPECT_EQ(Writer::Write(Reader::Read(out)), out) << name;
    }
}

TEST(NrbfWriter, BuilderWritesWhatTheRuntimeWrites) {
    SaveData s;
    s.items = {{1450, 512}, {1400, 3}};
    s.heroes = {{1400, true, 2}, {1450, false, 0}};
    s.flag = true;
    s.name = "Lan";
    s.speed = 1.5f;
    s.count = -1;
    s.current = 1450;
    s.squadIds = {1450, 1400};
    s.squadSlots = {{4, 0}, {2, 0}};
    s.tuts = {7, 7};
    // std::map orders the counters by key; the runtime wrote them in insertion order (Fire, then Ice).
    const std::vector<uint8_t> mine = ToStream(s);
    Document doc = Reader::Read(mine);
    const Document runtime = Reader::Read(nrbf_vectors::kSave);
    ASSERT_EQ(FromTree(doc).items, FromTree(runtime).items);
    EXPECT_EQ(mine.size(), nrbf_vectors::kSave.size());

    // Same values in the runtime's order give the runtime's bytes exactly.
    const ProbeTypes t;
    Writer w;
    const auto kind = [&](int32_t v) { return w.EnumValue(t.kind, v); };
    const Value squad = w.New(t.squad, {w.List(t.kind, {kind(1450), kind(1400)}),
                                        w.List(t.pos, {w.New(t.pos, {4, 0}), w.New(t.pos, {2, 0})})});
    const std::vector<uint8_t> bytes = w.Finish(
        w.New(t.save,
              {w.Dictionary(t.kind, TypeRef::Int32(), {{kind(1450), 512}, {kind(1400), 3}}),
               w.List(t.hero, {w.New(t.hero, {kind(1400), true, 2}), w.New(t.hero, {kind(1450), false, 0})}),
               true, "Lan", 1.5f, w.Dictionary(TypeRef::Int32(), TypeRef::Int32(), {}), squad,
               w.List(TypeRef::Int32(), {7, 7}), kind(1450), -1}));
    EXPECT_EQ(bytes, nrbf_vectors::kSave);
}

TEST(NrbfWriter, BuilderCollectionsMatchTheRuntime) {
    const ProbeTypes t;
    {
        Writer w;
        std::vector<Value> heroes;
        for (int i = 0; i < 5; ++i) heroes.push_back(w.New(t.hero, {w.EnumValue(t.kind, 0), false, 0}));
        heroes.emplace_back();  // the list holds two nulls of its own
        heroes.emplace_back();
        EXPECT_EQ(w.Finish(w.List(t.hero, heroes)), nrbf_vectors::kHeroList);
    }
    {
        Writer w;
        std::vector<std::pair<Value, Value>> counters;
        for (int i = 0; i < 40; ++i) counters.emplace_back(i, i * 3);
        EXPECT_EQ(w.Finish(w.Dictionary(TypeRef::Int32(), TypeRef::Int32(), counters)),
                  nrbf_vectors::kCounters40);
    }
    {
        // Held one entry, then lost it: the buckets stay, so KeyValuePairs is there and empty.
        Writer w;
        EXPECT_EQ(
            w.Finish(w.Dictionary(TypeRef::Int32(), TypeRef::Int32(), {}, {.version = 2, .hashSize = 3})),
            nrbf_vectors::kEmptiedMap);
    }
    {
        Writer w;
        EXPECT_EQ(w.Finish(w.Dictionary(TypeRef::String(), TypeRef::String(), {{"a", "b"}})),
                  nrbf_vectors::kStringMap);
    }
    {
        Writer w;
        EXPECT_EQ(w.Finish(w.List(TypeRef::String(), {"a", Null{}, "a"})), nrbf_vectors::kStringList);
    }
}

TEST(NrbfWriter, GameRecordMapsBothWays) {
    const SaveData s = FromTree(Reader::Read(nrbf_vectors::kSave));
    EXPECT_EQ(s.items, (std::map<int32_t, int32_t>{{1400, 3}, {1450, 512}}));
    ASSERT_EQ(s.heroes.size(), 2u);  // _size, not the capacity of _items
    EXPECT_EQ(s.heroes[0].id, 1400);
    EXPECT_TRUE(s.heroes[0].unlocked);
    EXPECT_EQ(s.heroes[0].level, 2);
    EXPECT_EQ(s.name, "Lan");
    EXPECT_EQ(s.speed, 1.5f);
    EXPECT_TRUE(s.wins.empty());  // never held an entry: no KeyValuePairs member at all
    EXPECT_EQ(s.squadIds, (std::vector<int32_t>{1450, 1400}));
    EXPECT_EQ(s.squadSlots, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {2, 0}}));
    EXPECT_EQ(s.tuts, (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(s.current, 1450);
    EXPECT_EQ(s.count, -1);

    SaveData changed = s;
    changed.wins[3] = 2;
    changed.heroes.push_back({1401, false, 1});
    changed.tuts.push_back(9);
    const SaveData back = FromTree(Reader::Read(ToStream(changed)));
    EXPECT_EQ(back.wins, changed.wins);
    ASSERT_EQ(back.heroes.size(), 3u);
    EXPECT_EQ(back.heroes[2].id, 1401);
    EXPECT_EQ(back.tuts, changed.tuts);
}

TEST(NrbfWriter, NewNodesInAReadTreeGetFreshIds) {
    Document doc = Reader::Read(nrbf_vectors::kSave);
    // Put a third hero in the spare capacity of the hero list, built in memory (id 0).
    ClassRecord& list = *doc.Get(doc.RootClass().Get("heroes").AsRef()).Class();
    ArrayRecord& items = *doc.Get(list.Find("_items")->AsRef()).Array();
    const ClassRecord first = doc.Class(items.elements[0]);
    Node kindNode = doc.Get(first.Get("id").AsRef());
    kindNode.id = 0;
    const Ref kind = doc.Add(kindNode);
    ClassRecord hero = first;
    hero.members[0].value = kind;
    hero.members[2].value = 9;
    items.elements[2] = doc.Add(Node{0, false, hero});
    *list.Find("_size") = 3;
    const Document back = Reader::Read(Writer::Write(doc));  // duplicate ids would fail here
    const std::vector<Value> heroes = back.ListItems(back.RootClass().Get("heroes"));
    ASSERT_EQ(heroes.size(), 3u);
    EXPECT_EQ(back.Class(heroes[2]).Get("level").AsInt32(), 9);
    EXPECT_EQ(back.EnumValue(back.Class(heroes[2]).Get("id")), 1400);
}

TEST(NrbfWriter, RuntimeCollectionSizes) {
    const std::pair<size_t, int32_t> hashSizes[] = {{0, 0},   {1, 3},   {3, 3},   {4, 7},   {7, 7},   {8, 17},
                                                    {17, 17}, {18, 37}, {38, 89}, {40, 89}, {90, 197}};
    for (auto [count, size] : hashSizes) EXPECT_EQ(StandardTypes::HashSize(count), size) << count;
    EXPECT_EQ(StandardTypes::Prime(7199370), 7199371);  // past the table: the next prime not 1 mod 101
    const std::pair<size_t, int32_t> capacities[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {20, 32}};
    for (auto [count, capacity] : capacities)
        EXPECT_EQ(StandardTypes::ListCapacity(count), capacity) << count;
    EXPECT_EQ(StandardTypes::LibraryName("Assembly-CSharp"),
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(StandardTypes::LibraryName(StandardTypes::CoreLibrary), "");
}

TEST(NrbfWriter, EmptyListsShareTheRuntimesEmptyArray) {
    Writer w;
    const ClassType holder = Writer::Class(
        "Holder", "Game",
        {{"a", StandardTypes::List(TypeRef::Int32())}, {"b", StandardTypes::List(TypeRef::Int32())}});
    const Document doc =
        Reader::Read(w.Finish(w.New(holder, {w.List(TypeRef::Int32(), {}), w.List(TypeRef::Int32(), {})})));
    const ClassRecord& root = doc.RootClass();
    EXPECT_EQ(doc.Class(root.Get("a")).Get("_items"), doc.Class(root.Get("b")).Get("_items"));
    EXPECT_TRUE(doc.ListItems(root.Get("a")).empty());
}

TEST(NrbfWriter, RejectsTreesThatContradictTheirDeclarations) {
    const ClassType point =
        Writer::Class("Point", "Game", {{"x", TypeRef::Int32()}, {"tag", TypeRef::String()}});
    Writer w;
    EXPECT_THROW(w.New(point, {1}), std::invalid_argument);
    EXPECT_THROW(w.New(point, {true, "a"}), std::invalid_argument);
    EXPECT_THROW(w.List(TypeRef::Int32(), {1, 2, 3}, {.capacity = 2}), std::invalid_argument);

    Document dangling;
    dangling.root = Ref{3};
    EXPECT_THROW(Writer::Write(dangling), std::invalid_argument);

    Document badType;
    badType.root =
        badType.Add(Node{0, false, ClassRecord{"P", "", true, {{"tag", MemberType::String(), 5}}}});
    EXPECT_THROW(Writer::Write(badType), std::invalid_argument);

    Document refInString;
    refInString.root =
        refInString.Add(Node{0, false, ClassRecord{"P", "", true, {{"tag", MemberType::String(), Ref{0}}}}});
    EXPECT_THROW(Writer::Write(refInString), std::invalid_argument);

    Document badArray;
    ArrayRecord a;
    a.form = ArrayRecord::Form::SinglePrimitive;
    a.element = MemberType::Primitive(PrimitiveType::Int32);
    a.lengths = {3};
    a.elements = {1, 2};
    badArray.root = badArray.Add(Node{0, false, a});
    EXPECT_THROW(Writer::Write(badArray), std::invalid_argument);

    Document primitiveRoot;
    primitiveRoot.root = 5;
    EXPECT_THROW(Writer::Write(primitiveRoot), std::invalid_argument);
}

TEST(NrbfWriter, ExtremeIdsWriteBack) {
    // Ids at both ends of Int32 need no fresh id, so they must not exhaust the writer's numbering.
    for (int32_t id : {0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        const std::vector<uint8_t> bytes = nrbf_streams::Bytes().Header(id).U8(6).I32(id).Str("x").End().data;
        EXPECT_EQ(Writer::Write(Reader::Read(bytes)), bytes) << id;
    }
}
