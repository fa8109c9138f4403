// Start-up cost of the configuration registries (read from disk and checked, as on first use) and
// the cost of ItemID names, which logs and analytics ask for on every merge and purchase.
#include <benchmark/benchmark.h>

#include "data/CharacterDataManager.h"
#include "data/ItemID.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"

namespace {

void BM_DataLoadCharacterDataManager(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) benchmark::DoNotOptimize(CharacterDataManager::Load());
}
BENCHMARK(BM_DataLoadCharacterDataManager)->Unit(benchmark::kMicrosecond);

void BM_DataLoadSpriteManager(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) benchmark::DoNotOptimize(SpriteManager::Load());
}
BENCHMARK(BM_DataLoadSpriteManager)->Unit(benchmark::kMicrosecond);

// One round names every catalogue value.
void BM_DataItemIDToString(benchmark::State& state) {
    for (auto _ : state)
        for (ItemID id : AllItemIDs()) benchmark::DoNotOptimize(ToString(id));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(AllItemIDs().size()));
}
BENCHMARK(BM_DataItemIDToString);

void BM_DataItemIDParse(benchmark::State& state) {
    std::vector<std::string> names;
    for (ItemID id : AllItemIDs()) names.push_back(ToString(id));
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(ParseItemID(name));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_DataItemIDParse);

}  // namespace
