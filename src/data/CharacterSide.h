#pragma once
// Which side of the board a unit fights for. Configurations are shared by both sides; a private copy
// is made per unit with its side.
enum class CharacterSide { Enemy = 0, Player = 1 };
