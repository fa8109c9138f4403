// The cost of the unit art: start-up (parse all forty skeleton files, rasterise every picture of
// every skin at its battle size) and one frame of a full board (30 animated units at 540 x 960,
// drawn in software). Run with --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterDataManager.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/Textures.h"

namespace {
using namespace engine;

constexpr float kBattlePixelsPerUnit =
    0.48f;  // 48 pixels per world unit at 540 x 960, 0.01 per skeleton unit

std::vector<const CharacterData*> Units() {
    std::vector<const CharacterData*> out;
    const auto& manager = CharacterDataManager::Instance();
    for (const auto* list : {&manager.meelesMergerOrder, &manager.rangesMergerOrder})
        for (const CharacterData& data : *list) out.push_back(&data);
    return out;
}

std::unique_ptr<Renderer> Headless(benchmark::State& state) {
    Log::SetQuiet(true);
    std::string error;
    auto renderer = Renderer::CreateHeadless(540, 960, error);
    if (!renderer) state.SkipWithError(error.c_str());
    return renderer;
}

void BM_UnitArtStartup(benchmark::State& state) {
    auto renderer = Headless(state);
    if (!renderer) return;
    Graphics::SetRenderer(renderer.get());
    const auto units = Units();
    size_t pictures = 0;
    for (auto _ : state) {
        Textures::Clear();
        SkeletonCache::Clear();
        pictures = 0;
        for (const CharacterData* unit : units) {
            SkeletonCache::Get(unit->uiSpineData.dataAsset);
            SkeletonInstance instance(SkeletonCache::Get(unit->spineData.dataAsset));
            for (const std::string& skin : unit->spineData.skins) {
                instance.SetSkin(skin);
                instance.skeleton.UpdateWorldTransform();
                // Drawing off screen rasterises exactly what the battle would.
                SkeletonDrawing::Draw(
                    *renderer, instance.skeleton.BuildDrawList(),
                    Affine2D{kBattlePixelsPerUnit, 0, 0, -kBattlePixelsPerUnit, -1000, -1000},
                    Color::White());
            }
        }
        pictures = Textures::Count();
    }
    state.counters["textures"] = static_cast<double>(pictures);
    Textures::Clear();
    SkeletonCache::Clear();
    Graphics::SetRenderer(nullptr);
}
BENCHMARK(BM_UnitArtStartup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Draw30Units(benchmark::State& state) {
    auto renderer = Headless(state);
    if (!renderer) return;
    Graphics::SetRenderer(renderer.get());
    const auto units = Units();
    const char* animations[] = {"idle_1", "run", "attack_1", "attack_2", "hit", "victory_1"};
    std::vector<std::unique_ptr<SkeletonInstance>> board;
    for (int i = 0; i < 30; ++i) {
        const CharacterData* unit = units[(i * 7) % units.size()];
        auto& instance = *board.emplace_back(
            std::make_unique<SkeletonInstance>(SkeletonCache::Get(unit->spineData.dataAsset)));
        instance.SetSkin(unit->spineData.skins[1]);
        instance.Play(animations[i % 6], true);
        instance.skeleton.scaleX = i < 15 ? 1 : -1;
        instance.Advance(0.05f * i);
    }
    const auto frame = [&] {
        renderer->Clear(Color::Hex(0x5fa646));
        for (size_t i = 0; i < board.size(); ++i) {
            board[i]->Advance(1 / 60.f);
            const float x = 70 + (i % 5) * 100.f, y = 250 + (i / 5) * 110.f;
            SkeletonDrawing::Draw(*renderer, board[i]->skeleton.BuildDrawList(),
                                  Affine2D{kBattlePixelsPerUnit, 0, 0, -kBattlePixelsPerUnit, x, y},
                                  Color::White());
        }
    };
    for (int i = 0; i < 120; ++i) frame();  // rasterise the sizes the animations reach first
    for (auto _ : state) frame();
    renderer->Present();
    board.clear();
    Textures::Clear();
    SkeletonCache::Clear();
    Graphics::SetRenderer(nullptr);
}
BENCHMARK(BM_Draw30Units)->Unit(benchmark::kMillisecond);

}  // namespace
