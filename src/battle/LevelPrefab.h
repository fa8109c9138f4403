#pragma once
// A normal battle's board layout, the root object "Map Prefab": the level it shows and its 30 slots
// in generation order (column by column, rows 0 to 2 the player's). It puts formations on the board
// (the level's enemies, with the boss enlarged on boss levels, then the player's saved units) and
// reads a side's formation back off the board in slot order.
//
// Spawning never doubles up or strays: an entry whose slot is off the board or already taken, or
// whose identifier has no unit template, is logged and left out. The player's saved formation is
// also kept to the player's rows, since a unit on an enemy slot would fight for the enemy.
//
// A saved player unit left out for want of a template (its content is broken) is not lost: its slot
// is held for it, free of other units, and it stays in every formation saved from this board, so
// fixed content brings it back where it stood.
//
// Every unit the board was asked for and could not make (no template: its content is broken) is
// listed in MissingUnits(): a layout unit among them makes a battle other than its content
// describes, which is not fought (BoardCheck).
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/LevelData.h"
#include "battle/Slot.h"
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "profile/DoiHinh.h"

class LevelPrefab : public engine::Component {
public:
    static constexpr float kBossScale = 1.5f;

    std::int32_t level = 0;
    std::vector<engine::Ref<Slot>> allSlots;

    // The slot at a grid position, or none.
    Slot* FindSlot(int2 pos) const;
    // A player slot held for a saved unit that has no template: no unit may stand on it.
    bool IsHeld(int2 pos) const { return HeldAt(pos).has_value(); }
    // The unit a slot is held for, or none.
    std::optional<ItemID> HeldAt(int2 pos) const;
    bool WantsUpdate() const override { return false; }

    struct Held {
        ItemID id;
        int2 pos;
    };
    // The units, of either side, that no template could make, in the order they were asked for.
    const std::vector<Held>& MissingUnits() const { return missing_; }

    // Rewrites `doiHinh` from the units standing on `side`'s slots, and the held ones, column by
    // column; for the player's side also saves the profile and raises OnDoiHinhChanged.
    void SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side) const;
    // The level's enemies, then the player's saved formation.
    void SpawnEnemyData(const LevelData& data);
    // Every unit at scale 1, except on a boss level the first unit of the strongest identifier.
    void SpawnDoiHinhEnemy(const DoiHinh& doiHinh, std::int32_t level);
    // The player's formation at scale 1, in saved order; holds the slots of units without a template.
    void SpawnDoiHinh(const DoiHinh& doiHinh);
    // One unit of `id` on the slot at `pos`, set up idle and scaled; none when it cannot stand there.
    MainCharacter* SpawnContent(ItemID id, int2 pos, float scale);
    // Stores the layout's level and its enemy side into `data` (authoring).
    void SaveData(LevelData& data) const;

    // Authoring: every unit of the formation on its slot, as its bare template: not set up, so it
    // has no hit points, runs no tasks and keeps scale 1. Entries that cannot stand are left out.
    void LoadDoiHinh(const DoiHinh& doiHinh);
    // One such unit on the slot at `pos`; none when it cannot stand there.
    MainCharacter* LoadContent(ItemID id, int2 pos);

protected:
    // The empty slot at `pos` for a unit of `id`; none (logged) when there is no such slot or it is
    // taken or held.
    Slot* FreeSlot(ItemID id, int2 pos) const;

private:
    // One unit of `id` on the free `slot`; none (logged) when no template carries `id`.
    MainCharacter* SpawnOn(Slot& slot, ItemID id, float scale);

    std::vector<Held> held_;
    std::vector<Held> missing_;
};
