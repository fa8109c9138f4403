// Decoding and encoding an MS-NRBF stream of the size of a game profile: a record of 21 members with
// 20 hero records, 5 skill records, a map of 40 counters, a map of wins and a formation of 15 entries.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/Writer.h"

namespace {

using namespace engine::nrbf;

std::vector<uint8_t> ProfileSizedStream() {
    const std::string_view lib = "Assembly-CSharp";
    const ClassType item = Writer::Enum("Item", lib);
    const ClassType hero = Writer::Class("HeroRecord", lib,
                                         {{"id", item},
                                          {"unlocked", TypeRef::Boolean()},
                                          {"videoUnlock", TypeRef::Int32()},
                                          {"level", TypeRef::Int32()},
                                          {"curMaxLevel", TypeRef::Int32()},
                                          {"upStarCount", TypeRef::Int32()},
                                          {"enemyLevelUpCount", TypeRef::Int32()}});
    const ClassType skill = Writer::Class("SkillRecord", lib,
                                          {{"id", item},
                                           {"unlocked", TypeRef::Boolean()},
                                           {"oneTimeUnlock", TypeRef::Boolean()},
                                           {"skillNext", TypeRef::Int32()},
                                           {"adsWatched", TypeRef::Int32()},
                                           {"currentLevel", TypeRef::Int32()},
                                           {"goldUpgrade", TypeRef::Int32()}});
    const ClassType slot = Writer::Class("Slot", lib, {{"x", TypeRef::Int32()}, {"y", TypeRef::Int32()}});
    const ClassType formation = Writer::Class(
        "Formation", lib, {{"units", StandardTypes::List(item)}, {"slots", StandardTypes::List(slot)}});
    const TypeRef int32 = TypeRef::Int32();
    std::vector<Field> fields = {{"items", StandardTypes::Dictionary(item, int32)},
                                 {"heroes", StandardTypes::List(hero)},
                                 {"heroIDs", StandardTypes::List(item)},
                                 {"flag", TypeRef::Boolean()},
                                 {"usingHero", item},
                                 {"map", int32},
                                 {"winCountMap", StandardTypes::Dictionary(int32, int32)},
                                 {"formation", formation},
                                 {"sessionCount", int32},
                                 {"completed", StandardTypes::List(int32)}};
    for (const char* name : {"priceA", "priceB", "mapIndex", "page", "spareA", "spareB"})
        fields.push_back({name, int32});
    fields.push_back({"watching", TypeRef::Boolean()});
    fields.push_back({"usingSkill", item});
    fields.push_back({"skills", StandardTypes::List(skill)});
    fields.push_back({"nextSkill", int32});
    fields.push_back({"popupFlag", TypeRef::Boolean()});
    const ClassType profile = Writer::Class("Profile", lib, fields);

    Writer w;
    std::vector<std::pair<Value, Value>> counters;
    for (int i = 0; i < 40; ++i) counters.emplace_back(w.EnumValue(item, 100 + i), i * 37);
    std::vector<Value> heroes, heroIds, skills, units, slots;
    for (int i = 0; i < 20; ++i) {
        const int32_t id = i < 10 ? 1400 + i : 1440 + i;
        heroes.push_back(w.New(hero, {w.EnumValue(item, id), i < 4, 0, i % 5, 5, 0, 0}));
        heroIds.push_back(w.EnumValue(item, id));
    }
    for (int i = 0; i < 5; ++i)
        skills.push_back(w.New(skill, {w.EnumValue(item, 1700 + i), i == 0, false, 0, 0, 1, 500}));
    for (int i = 0; i < 15; ++i) {
        units.push_back(w.EnumValue(item, 1400 + i % 3));
        slots.push_back(w.New(slot, {i % 5, i / 5}));
    }
    const Value root = w.New(profile, {w.Dictionary(item, int32, counters),
                                       w.List(hero, heroes),
                                       w.List(item, heroIds),
                                       false,
                                       w.EnumValue(item, 1400),
                                       0,
                                       w.Dictionary(int32, int32, {{0, 3}, {1, 2}}),
                                       w.New(formation, {w.List(item, units), w.List(slot, slots)}),
                                       12,
                                       w.List(int32, {1, 2, 3, 4}),
                                       288,
                                       416,
                                       2,
                                       1,
                                       0,
                                       0,
                                       false,
                                       w.EnumValue(item, 1700),
                                       w.List(skill, skills),
                                       1,
                                       false});
    return w.Finish(root);
}

void BM_NrbfDecodeProfile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ProfileSizedStream();
    for (auto _ : state) benchmark::DoNotOptimize(Reader::Read(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NrbfDecodeProfile)->Unit(benchmark::kMicrosecond);

// Building the tree from values and encoding it: what saving a profile costs.
void BM_NrbfEncodeProfile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ProfileSizedStream());
}
BENCHMARK(BM_NrbfEncodeProfile)->Unit(benchmark::kMicrosecond);

// Encoding an already built tree only.
void BM_NrbfWriteDocument(benchmark::State& state) {
    const Document doc = Reader::Read(ProfileSizedStream());
    for (auto _ : state) benchmark::DoNotOptimize(Writer::Write(doc));
}
BENCHMARK(BM_NrbfWriteDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
