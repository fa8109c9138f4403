#include "battle/MapManager.h"

#include "battle/GridCreator.h"
#include "battle/LevelPrefab.h"
#include "engine/core/Log.h"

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
    return &layout;
}
