#pragma once
// The armies the battle measurements fight with (allocation tests, battle benchmarks): fifteen
// against fifteen, three rows of five a side, melee in the front row. Tiers one to three; or with
// `specials` the shooters behind are the special attackers (tiers four to nine), every kind on both
// sides, before melee of tiers four to six. SpawnCrowd puts any number a side on the same rows.
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "units/UnitTemplates.h"

inline void SpawnArmies(bool specials = false) {
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 5; ++col) {
                const bool front = row == (side == 1 ? 2 : 0);
                const int tier = specials ? 3 + (col + 5 * row + side) % (front ? 3 : 6) : (col + row) % 3;
                const ItemID id = static_cast<ItemID>((front ? 1400 : 1450) + tier);
                const float y = side == 1 ? 0.5f + row * 1.2f : 5.0f + row * 1.2f;
                UnitTemplates::Spawn(id, {0.2f + col * 1.4f, y, 0}, static_cast<CharacterSide>(side));
            }
}

// `perSide` units a side on three rows each, as many columns as that takes, spread over the width
// the five board columns span (x 0.2 to 5.8): the battle of a crowded board, for measuring how a
// battle's cost grows with its units. Melee in the front row, ranged behind, tiers one to three.
inline void SpawnCrowd(int perSide) {
    const int columns = (perSide + 2) / 3;
    const float spacing = columns > 1 ? 5.6f / static_cast<float>(columns - 1) : 0.f;
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < perSide; ++k) {
            const int row = k / columns, col = k % columns;
            const bool front = row == (side == 1 ? 2 : 0);
            const ItemID id = static_cast<ItemID>((front ? 1400 : 1450) + (col + row) % 3);
            const float y = side == 1 ? 0.5f + row * 1.2f : 5.0f + row * 1.2f;
            UnitTemplates::Spawn(id, {0.2f + col * spacing, y, 0}, static_cast<CharacterSide>(side));
        }
}
