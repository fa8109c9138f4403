#pragma once
// What every battle skill does to a unit it strikes: skill damage through GetHitBySkill (which
// never interrupts the unit's task) and one of the skill hit effects, chosen at random, drawn half
// as big again over the unit. Skills strike the enemy side only; Enemy tells whether a contact is
// with such a unit. Used by the vehicle, the gun's shell and splinters and the ball.
namespace engine {
class Collider2D;
}
class MainCharacter;

class SkillHit {
public:
    static constexpr float kEffectHeight = 1.5f;
    static constexpr float kEffectScale = 1.5f;

    // The enemy-side unit whose contact area `other` is, or none.
    static MainCharacter* Enemy(engine::Collider2D& other);
    static void Strike(MainCharacter& unit, int dmg);
    static void Effect(const MainCharacter& unit);
};
