#pragma once
// The player's saved formation: which unit stands on which board slot. The two lists are parallel
// (entry k of quanIDs stands on entry k of quanSlots). The board rebuilds the player's side from it
// at every battle load, and changes it on every drag, merge and purchase, then saves the profile.
// The levels' enemy formations are DoiHinh too, and the rule that picks a formation's boss is here.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/ItemID.h"
#include "profile/int2.h"

class DoiHinh {
public:
    // The player's side of the board, where every saved unit stands: columns 0..4, rows 0..2.
    static constexpr std::int32_t kColumns = 5;
    static constexpr std::int32_t kPlayerRows = 3;
    static bool OnPlayerSide(int2 slot) {
        return slot.x >= 0 && slot.x < kColumns && slot.y >= 0 && slot.y < kPlayerRows;
    }

    std::vector<ItemID> quanIDs;
    std::vector<int2> quanSlots;

    // A formation's boss (the player's, a level's or a bonus level's): of its unit identifiers, the
    // one with the highest configured baseAtk, the first one on ties; none for an empty list or one
    // without a configured unit.
    static std::optional<ItemID> StrongestID(const std::vector<ItemID>& ids);

    friend bool operator==(const DoiHinh&, const DoiHinh&) = default;
};
