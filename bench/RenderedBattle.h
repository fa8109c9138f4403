#pragma once
// Drives the real game headless at 540 x 960 into a drawn battle, as a player gets there: the
// splash, the battle scene with the player's 15 units (melee in front) against level 10, and its
// Battle button once the loading cover has gone. Shared by the benchmarks that time or record battle frames.
#include <functional>

// Calls `fight` after every frame of the battle, from its first, until it returns false or the
// battle ends.
void PlayRenderedBattle(const std::function<bool()>& fight);
