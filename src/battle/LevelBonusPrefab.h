#pragma once
// A bonus battle's board layout, the root object "Level Bonus Prefab": a normal layout whose
// authored formation covers both sides. Units authored on rows 0 to 2 stand for the player, the
// others for the enemy; every unit of the strongest identifier is enlarged, not only the first, so
// a bonus level's merge chains and its boss read as authored. The player's saved formation is
// never used here.
//
// It is a LevelPrefab so that whatever works on the board (dragging, the merge line, the board's
// log) finds a bonus board the same way; the same entries that cannot stand are left out.
#include "battle/LevelBonusData.h"
#include "battle/LevelPrefab.h"

class LevelBonusPrefab : public LevelPrefab {
public:
    // Every entry of the layout; the strongest identifier's units at kBossScale.
    void SpawnDoiHinh(const LevelBonusData& data);
    // As LevelPrefab::SpawnContent, but the scale leaves the depth axis alone.
    MainCharacter* SpawnContent(ItemID id, int2 pos, float scale);
    // Rewrites `doiHinh` from the units on `side`'s slots, column by column, and raises
    // OnUserBonusLevelChangedDoiHinh.
    void SaveDoiHinhOnSide(LevelBonusDoiHinh& doiHinh, CharacterSide side) const;
    // Both sides, column by column; raises nothing.
    void SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh) const;
    // Stores the layout's level and both sides into `data` (authoring).
    void SaveData(LevelBonusData& data) const;
    // Authoring: every entry as its bare unit template, as LevelPrefab::LoadDoiHinh; no boss scale.
    void LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh);

private:
    void Collect(LevelBonusDoiHinh& doiHinh, const CharacterSide* onlySide) const;
};
