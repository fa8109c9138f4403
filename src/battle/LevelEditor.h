#pragma once
// The level designer's editor: a working copy of the level registry ("Managers/GridCreator", or any
// copy of it) and the operations on the boards of the open scene: the normal board "Map Prefab"
// and the bonus board "Level Bonus Prefab". Loading puts a level's units on its board as bare
// templates (MapManager's authoring variants); saving reads a board back into the level's entry;
// Save writes the registry file whole, with the derived lists recomputed and validated by
// ContentCheck. tools/level-edit drives it from the command line.
//
// A board missing from the scene is logged ("Khong co map prefab", "Khong co map level bonus
// prefab" when loading or clearing the bonus board, "Khong co level bonus prefab" when saving it)
// and the operation does nothing else. Entries the designer never saved are written back exactly as
// they were read, fields the editor does not know included.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/GridCreator.h"
#include "data/ItemID.h"
#include "engine/core/Scene.h"
#include "profile/int2.h"

class LevelBonusPrefab;
class LevelPrefab;

class LevelEditor {
public:
    static constexpr std::int32_t kBonusStep = 7;  // bonus levels come every seventh level

    // The working copy; grid.level and grid.bonusLevel are the levels being edited.
    GridCreator grid;

    // Reads the registry at `file`; throws engine::AssetError naming the file, the entry and the field.
    static LevelEditor Open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    // The scene the editor works in: the content registry with the slot and the unit templates
    // (bare: no skeletons, no bars), and an empty board of each kind.
    static void BuildScene(engine::Scene& scene);
    // The boards of the active scene, or none.
    static LevelPrefab* MapPrefab();
    static LevelBonusPrefab* BonusPrefab();

    // Normal levels.
    void LoadLevel();
    void NextLevel();
    void PreviousLevel();
    void Reset();
    // The board's enemy side into the entry for grid.level (appended when there is none).
    void SaveLevelData();

    // Bonus levels.
    void LoadLevelBonus();
    void NextBonusLevel();
    void PreviousBonusLevel();
    void ResetLevelBonus();
    void GenerateLevelBonus();
    // Both sides of the bonus board into the entry for grid.bonusLevel (appended when there is none).
    void SaveLevelBonusData();

    // Edits on the board last worked on (the normal one until a bonus operation runs). Empty when
    // done, else why not. A unit replaces the one standing there.
    std::string Place(ItemID id, int2 pos);
    std::string Remove(int2 pos);
    // The board last worked on as a 5 x 6 grid, row 5 first, unit names or '.'.
    std::string Show() const;

    struct SaveResult {
        std::string error;                          // the file could not be written (nothing changed on disk)
        std::vector<std::string> errors, warnings;  // validation; the file is written anyway
    };
    // Writes the registry to file(), keeping every field and entry it does not edit, with the derived
    // lists recomputed; the validation's lines ("Sai level 3", ...) go to the log.
    SaveResult Save();

private:
    LevelPrefab* CurrentBoard() const;

    nlohmann::json source_;  // the registry as last read or written
    std::filesystem::path file_;
    std::set<std::size_t> savedLevels_, savedBonusLevels_;  // entries changed since, by index
    bool onBonus_ = false;
};
