#pragma once
// The level registry "Managers/GridCreator": the authored normal and bonus levels with the lists the
// authoring tool derives (boss levels, merge orders, goldMerge), loaded once on first use and never
// changed. Also the board's fixed size (BoardGeometry's) and the bonus-offer flags kept in the
// preference store under "BossLevel" + level.
//
// A file that cannot be read leaves the registry empty (logged once, LoadError tells it); a level
// whose two lists differ in length keeps only the pairs it has.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/BoardGeometry.h"
#include "battle/LevelBonusData.h"
#include "battle/LevelData.h"
#include "data/ItemValue.h"
#include "engine/core/GameObject.h"

class LevelBonusPrefab;
class LevelPrefab;
class Slot;

class GridCreator {
public:
    static constexpr std::string_view kResource = "data/Managers/GridCreator.json";
    static constexpr int Width = BoardGeometry::kColumns;
    static constexpr int Height = BoardGeometry::kRows;

    std::vector<LevelData> levelDatas;
    std::vector<LevelData> newListLevelBoss;
    std::vector<LevelBonusData> levelBonusDatas;
    std::vector<ItemID> meelesMergeOrder;
    std::vector<ItemID> rangesMergeOrder;
    std::vector<ItemValue> goldMerge;
    std::int32_t level = 0;
    std::int32_t bonusLevel = 0;

    static const GridCreator& Instance();
    static const std::string& LoadError();
    // Throws engine::AssetError naming the file, the entry and the field.
    static GridCreator Load(std::string_view resource = kResource);
    static GridCreator FromJson(const nlohmann::json& json, const std::string& file);

    // The first entry with that level, a uniformly random entry, or none when the list is empty.
    const LevelData* GetLevelData(std::int32_t level) const;
    const LevelData* GetRandomLevelData() const;
    const LevelBonusData* GetLevelBonusData(std::int32_t level) const;
    const LevelBonusData* GetRandomLevelBonusData() const;
    const LevelData* GetBossLevelData(std::int32_t level) const;

    static std::string BossLevelKey(std::int32_t level) { return "BossLevel" + std::to_string(level); }
    static bool GetLevelBossComplete(std::int32_t level);
    static void SetLevelBossComplete(std::int32_t level);

    // Destroys every earlier "Map Prefab" and builds a fresh one with "CellGrid" and "Units".
    static LevelPrefab& GenerateLevelPrefab(ItemID slotID);
    // The same for a bonus board, "Level Bonus Prefab"; earlier bonus boards are destroyed.
    static LevelBonusPrefab& GenerateLevelBonusPrefab(ItemID slotID);
    // Emits the 30 slots column by column into `parent`, each at its board position.
    static std::vector<engine::Ref<Slot>> GenerateGrid(ItemID slotID, engine::GameObject& parent);
};
