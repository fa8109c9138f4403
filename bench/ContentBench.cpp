// Emitting and killing 1000 pooled effects through the registry, by name and by ItemID, once the
// pool is warm (the steady state of a battle). tests/core/ContentAllocationTest shows the same
// loop allocates nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Session.h"
#include "core/ContentPoolable.h"
#include "core/Item.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {
using namespace Vestrel::GameCore;

void EmitAndKill(benchmark::State& state, bool byId) {
    Session::Reset();
    engine::SceneManager::Register("ContentBench", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("ContentBench");
    std::vector<ContentEntry> entries;
    for (int i = 0; i < 40; ++i) {  // a registry of some size, the wanted template last
        const ItemID id = i == 39 ? ItemID::Merge_fx : ItemID::None;
        entries.push_back({{"Fx_" + std::to_string(i),
                            [id](engine::GameObject& go) {
                                auto& item = go.AddComponent<Taviron::Item>();
                                item.id = id;
                                item.isQuery = true;
                                item.queryIndexs = {QueryID::AllCharacter};
                                engine::GameObject::Create("Sprite", &go);
                            }},
                           ""});
    }
    auto& registry = engine::GameObject::Create("Content").AddComponent<ContentPoolable>(entries);
    registry.Prewarm(39, 1000);
    std::vector<Taviron::Item*> live;
    live.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            live.push_back(byId ? ContentPoolable::Emit(ItemID::Merge_fx)
                                : Content::Emit<Taviron::Item>("Fx_39"));
        for (Taviron::Item* item : live) item->Kill();
        live.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Session::Reset();
}
}  // namespace

static void BM_ContentEmitKill1000ByName(benchmark::State& state) { EmitAndKill(state, false); }
static void BM_ContentEmitKill1000ByItemID(benchmark::State& state) { EmitAndKill(state, true); }
BENCHMARK(BM_ContentEmitKill1000ByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContentEmitKill1000ByItemID)->Unit(benchmark::kMicrosecond);
