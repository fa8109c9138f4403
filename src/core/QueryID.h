#pragma once
// The fixed query lists of live pooled objects that units search for targets; Max is their count.
enum class QueryID : int { None = -1, AllEnemy = 0, Enemy = 1, Player = 2, AllCharacter = 3, Max = 4 };
