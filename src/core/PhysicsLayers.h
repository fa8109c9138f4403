#pragma once
// The game's physics layers: board slots are hit-tested on "Slot", the pointer's ray meets
// "Ground", and units stand on "Enemy" (10) or "Player" (11) by side, the layers projectiles and
// lasers test against. The battle skills and the arena walls their ball bounces off are on "Skill"
// (12), which meets only itself and the enemy side: skills never touch slots or the player's units.
// Register names them in the engine; start-up calls it once.
#include "engine/physics/Physics2D.h"

class PhysicsLayers {
public:
    static constexpr int Slot = 8;
    static constexpr int Ground = 9;
    static constexpr int Enemy = 10;
    static constexpr int Player = 11;
    static constexpr int Skill = 12;

    static void Register() {
        engine::Physics2D::SetLayerName(Slot, "Slot");
        engine::Physics2D::SetLayerName(Ground, "Ground");
        engine::Physics2D::SetLayerName(Enemy, "Enemy");
        engine::Physics2D::SetLayerName(Player, "Player");
        engine::Physics2D::SetLayerName(Skill, "Skill");
        engine::Physics2D::SetLayerCollisionMask(Skill, (1 << Skill) | (1 << Enemy));
    }
    // The layer a unit of a side stands on (0 enemy, 1 player, as CharacterSide numbers them).
    static constexpr int ForSide(int characterSide) { return characterSide == 1 ? Player : Enemy; }
    // The layer the opponents of a side stand on.
    static constexpr int OpponentsOf(int characterSide) { return characterSide == 1 ? Enemy : Player; }
};
