#pragma once
// Drives the real game headless at 540 x 960 into a drawn battle, as a player gets there: the
// splash, the battle scene with the player's formation against a level (and reinforcements added
// to the enemy's free slots), and its Battle button once the loading cover has gone. Shared by the
// benchmarks that time or record battle frames.
#include <cstdint>
#include <functional>

#include "profile/DoiHinh.h"

// Three rows of five from `firstRow` on, melee of `frontRow` in front, shooters behind; tier
// (0-based) of each unit given by `tier(column, row)`.
DoiHinh Rows(int firstRow, int frontRow, int (*tier)(int, int));
// The player's 15 units of tiers one to three, melee in front, as against level 10.
DoiHinh MixedRows();

// Calls `fight` after every frame of the battle, from its first, until it returns false or the
// battle ends.
void PlayRenderedBattle(std::int32_t level, const DoiHinh& formation, const DoiHinh& reinforcements,
                        const std::function<bool()>& fight);
