#include "battle/MapManager.h"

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
}  // namespace

LevelPrefab* MapManager::Spawn(std::int32_t level) {
    const GridCreator& grid = GridCreator::Instance();
    const LevelData* data = grid.GetLevelData(level);
    if (!data) data = grid.GetRandomLevelData();
    LevelPrefab& layout = GridCreator::GenerateLevelPrefab(ItemID::Slot_0);
    if (!data) {
        engine::Log::Error("No level layout to spawn for level " + std::to_string(level));
        layout.level = level;
        return nullptr;
    }
    layout.level = data->level;
    layout.SpawnEnemyData(*data);
    LogBoard("Board level", level, layout);
    return &layout;
}

LevelBonusPrefab* MapManager::SpawnLevelBonus(std::int32_t level) {
    const GridCreator& grid = GridCreator::Instance();
    const LevelBonusData* data = grid.GetLevelBonusData(level);
    if (!data) data = grid.GetRandomLevelBonusData();
    LevelBonusPrefab& layout = GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
    layout.level = level;
    if (!data) {
        engine::Log::Error("No bonus level layout to spawn for level " + std::to_string(level));
        return nullptr;
    }
    layout.level = data->level;
    layout.SpawnDoiHinh(*data);
    LogBoard("Bonus board level", level, layout);
    return &layout;
}
