// One frame of skeletal animation for a full board: 30 units of 15 bones and 12 slots each, every
// one advanced, posed, placed in the world and turned into its draw list.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"

namespace {
using nlohmann::json;

// A unit shaped like the game's: body chain, two arms, two legs, a weapon; two looping animations
// keying most bones with eased curves, a colour flash and an attachment swap.
json UnitSkeleton() {
    const char* names[] = {"root",  "hip",    "belly", "chest",  "neck",  "head",   "arm_l", "hand_l",
                           "arm_r", "hand_r", "leg_l", "foot_l", "leg_r", "foot_r", "weapon"};
    const int parents[] = {-1, 0, 1, 2, 3, 4, 3, 6, 3, 8, 1, 10, 1, 12, 9};
    json bones = json::array();
    for (int i = 0; i < 15; ++i) {
        json bone = {{"name", names[i]}, {"x", 4 + i % 3}, {"y", 2}, {"rotation", 10 * i}, {"length", 8}};
        if (parents[i] >= 0) bone["parent"] = names[parents[i]];
        bones.push_back(bone);
    }
    json slots = json::array(), attachments = json::object();
    for (int i = 0; i < 12; ++i) {
        const std::string slot = "slot" + std::to_string(i);
        slots.push_back({{"name", slot}, {"bone", names[i + 2]}, {"attachment", "part"}});
        attachments[slot] = {
            {"part", {{"path", "units/part" + std::to_string(i)}, {"width", 20}, {"height", 12}}},
            {"alt", {{"path", "units/alt" + std::to_string(i)}, {"width", 20}, {"height", 12}}}};
    }
    json attack = {{"bones", json::object()}, {"events", json::array({{{"time", 0.4}, {"name", "hit"}}})}};
    json idle = {{"bones", json::object()}};
    for (int i = 1; i < 15; ++i) {
        attack["bones"][names[i]]["rotate"] = {{{"time", 0}, {"value", 0}, {"curve", {0.2, 0, 0.3, 40}}},
                                               {{"time", 0.5}, {"value", 40}, {"curve", "stepped"}},
                                               {{"time", 0.8}, {"value", -20}},
                                               {{"time", 1}, {"value", 0}}};
        if (i % 3 == 0)
            attack["bones"][names[i]]["translate"] = {{{"time", 0}, {"x", 0}, {"y", 0}},
                                                      {{"time", 0.5}, {"x", 3}, {"y", -2}},
                                                      {{"time", 1}, {"x", 0}, {"y", 0}}};
        if (i % 5 == 0)
            attack["bones"][names[i]]["scale"] = {{{"time", 0}, {"x", 1}, {"y", 1}},
                                                  {{"time", 1}, {"x", 1.2}, {"y", 0.9}}};
        idle["bones"][names[i]]["rotate"] = {
            {{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 5}}, {{"time", 2}, {"value", 0}}};
    }
    attack["slots"]["slot3"]["rgba"] = {{{"time", 0}, {"color", "FFFFFFFF"}},
                                        {{"time", 0.4}, {"color", "FF8080FF"}},
                                        {{"time", 1}, {"color", "FFFFFFFF"}}};
    attack["slots"]["slot11"]["attachment"] = {{{"time", 0.3}, {"name", "alt"}},
                                               {{"time", 0.9}, {"name", "part"}}};
    return {{"skeleton", {{"spine", "4.1.24"}}},
            {"bones", bones},
            {"slots", slots},
            {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
            {"events", {{"hit", json::object()}}},
            {"animations", {{"attack", attack}, {"idle", idle}}}};
}

void BM_AnimFrame30Units(benchmark::State& state) {
    constexpr int kUnits = 30;
    const engine::SkeletonData data = engine::SkeletonJson::Parse(UnitSkeleton(), "bench/unit.json");
    std::vector<engine::Skeleton> skeletons;
    std::vector<engine::AnimationState> players;
    skeletons.reserve(kUnits);
    players.reserve(kUnits);
    for (int i = 0; i < kUnits; ++i) {
        skeletons.emplace_back(data);
        skeletons.back().x = static_cast<float>(i % 5);
        skeletons.back().scaleX = i % 2 ? -1.f : 1.f;
        players.emplace_back(data);
        players.back().SetAnimation(0, i % 3 ? "attack" : "idle", true);
        players.back().Update(0.037f * i);  // units out of step with each other, as on a real board
    }
    size_t drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < kUnits; ++i) {
            players[i].Update(1.f / 60);
            players[i].Apply(skeletons[i]);
            skeletons[i].UpdateWorldTransform();
            drawn += skeletons[i].BuildDrawList().size();
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(drawn) / state.iterations());
}
BENCHMARK(BM_AnimFrame30Units)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
