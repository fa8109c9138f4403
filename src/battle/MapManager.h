#pragma once
// Builds a normal battle's board for a level: the level's authored layout (or a random authored one
// beyond them), a fresh board of slots, the layout's enemies and the player's saved formation.
// The board controller calls it at every battle-scene start with the current level. Load and
// LoadLevelBonus are the level designer's variants: the same board and layout, with the units placed
// as bare templates (not set up, no battle behaviour) and without the player's saved formation.
#include <cstdint>

class GridCreator;
class LevelBonusPrefab;
class LevelPrefab;

class MapManager {
public:
    // None when the registry holds no layout at all (a set-up error, logged).
    static LevelPrefab* Spawn(std::int32_t level);
    // The bonus layout of `level` (or a random one) with both sides' units; none when the registry
    // holds no bonus layout (a set-up error, logged; the empty board stays).
    static LevelBonusPrefab* SpawnLevelBonus(std::int32_t level);

    // Authoring, from `grid` (the shipped registry unless an editor passes its working copy).
    static LevelPrefab* Load(std::int32_t level);
    static LevelPrefab* Load(std::int32_t level, const GridCreator& grid);
    static LevelBonusPrefab* LoadLevelBonus(std::int32_t level);
    static LevelBonusPrefab* LoadLevelBonus(std::int32_t level, const GridCreator& grid);
};
