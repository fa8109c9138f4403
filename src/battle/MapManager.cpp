#include "battle/MapManager.h"

#include <type_traits>

#include "battle/GridCreator.h"
#include "battle/LevelBonusPrefab.h"
#include "battle/LevelPrefab.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {
// What stands on a side, as saved: "Danh_Gan_1 (2, 0), Danh_Xa_1 (4, 0)"; bosses marked "x1.5".
std::string Describe(const LevelPrefab& layout, CharacterSide side) {
    std::string out;
    for (const auto& ref : layout.allSlots)
        if (const Slot* slot = ref.get(); slot && slot->side() == side)
            if (const MainCharacter* unit = slot->content()) {
                if (!out.empty()) out += ", ";
                out += ToString(unit->id) + " (" + std::to_string(slot->position().x) + ", " +
                       std::to_string(slot->position().y) + ")";
                if (unit->transform().localScale.x > 1) out += " x1.5";
            }
    return out.empty() ? "none" : out;
}

void LogBoard(const char* kind, std::int32_t level, const LevelPrefab& layout) {
    engine::Log::Info(std::string(kind) + " " + std::to_string(level) + ": player " +
                      Describe(layout, CharacterSide::Player) + "; enemy " +
                      Describe(layout, CharacterSide::Enemy));
}

// A fresh board of that kind with the level's layout (or a random authored one) on it, placed by
// `place`; none when the registry has no layout of that kind (logged, the empty board stays).
template <class Layout, class Data>
Layout* Build(std::int32_t level, const Data* data, const Data* fallback, const char* kind,
              void (*place)(Layout&, const Data&)) {
    if (!data) data = fallback;
    Layout& layout = []() -> Layout& {
        if constexpr (std::is_same_v<Layout, LevelBonusPrefab>)
            return GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
        else
            return GridCreator::GenerateLevelPrefab(ItemID::Slot_0);
    }();
    layout.level = level;
    if (!data) {
        engine::Log::Error(std::string("No ") + kind + " layout to spawn for level " + std::to_string(level));
        return nullptr;
    }
    layout.level = data->level;
    place(layout, *data);
    return &layout;
}
}  // namespace

LevelPrefab* MapManager::Spawn(std::int32_t level) {
    const GridCreator& grid = GridCreator::Instance();
    LevelPrefab* layout = Build<LevelPrefab, LevelData>(
        level, grid.GetLevelData(level), grid.GetRandomLevelData(), "level",
        [](LevelPrefab& board, const LevelData& data) { board.SpawnEnemyData(data); });
    if (layout) LogBoard("Board level", level, *layout);
    return layout;
}

LevelBonusPrefab* MapManager::SpawnLevelBonus(std::int32_t level) {
    const GridCreator& grid = GridCreator::Instance();
    LevelBonusPrefab* layout = Build<LevelBonusPrefab, LevelBonusData>(
        level, grid.GetLevelBonusData(level), grid.GetRandomLevelBonusData(), "bonus level",
        [](LevelBonusPrefab& board, const LevelBonusData& data) { board.SpawnDoiHinh(data); });
    if (layout) LogBoard("Bonus board level", level, *layout);
    return layout;
}

LevelPrefab* MapManager::Load(std::int32_t level) { return Load(level, GridCreator::Instance()); }

LevelPrefab* MapManager::Load(std::int32_t level, const GridCreator& grid) {
    return Build<LevelPrefab, LevelData>(
        level, grid.GetLevelData(level), grid.GetRandomLevelData(), "level",
        [](LevelPrefab& board, const LevelData& data) { board.LoadDoiHinh(data.doiHinh); });
}

LevelBonusPrefab* MapManager::LoadLevelBonus(std::int32_t level) {
    return LoadLevelBonus(level, GridCreator::Instance());
}

LevelBonusPrefab* MapManager::LoadLevelBonus(std::int32_t level, const GridCreator& grid) {
    return Build<LevelBonusPrefab, LevelBonusData>(level, grid.GetLevelBonusData(level),
                                                   grid.GetRandomLevelBonusData(), "bonus level",
                                                   [](LevelBonusPrefab& board, const LevelBonusData& data) {
                                                       board.LoadDoiHinhLevelBonus(data.levelBonusDoiHinh);
                                                   });
}
