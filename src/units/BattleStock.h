#pragma once
// Fills the pools before a battle's first blow with what the units on the board will use at most
// at once: their projectiles, the effects of their attacks, hits and deaths, and the damage
// numbers, and room for the routines they start. A battle then never makes an object mid-fight
// (and never allocates for one). Every unit calls it as the battle starts; the first unit on the
// board does it for all. The pools are only topped up: a later battle adds what its board needs more.
//
// The allowances follow what full 15 against 15 battles reach at their peak, with some room: a
// shooter has about one projectile in flight and one impact showing, every unit one of each effect
// it plays and one damage number; the special attacks more, by what each releases (three shots of
// a fan, a shot through a line, a blast on a crowd).
class MainCharacter;

class BattleStock {
public:
    static void ForBoard(const MainCharacter& caller);
};
