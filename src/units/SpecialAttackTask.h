#pragma once
// The common frame of the special attacks of the ranged tiers (homing rocket, fan of three,
// charged shot, sweeping laser, piercing shot, blast): pick the nearest living opponent and face it
// once, then repeat wind-up, release, follow-through and an idle pause while it lives and stays in
// the attack animation's reach. Every wait is the attack animation's event time or length at the
// speed it is played, counted frame by frame. Each attack (its own class) says how fast it plays,
// what happens as its attack animation starts and what it releases at the hit moment.
//
// A normal rotation task of priority 200, like the standard attack it stands in for. Interrupted
// (a hit, a stun, death), it takes back the attack-start effect it still shows.
#include <functional>

#include "core/ContentRef.h"
#include "data/AnimData.h"
#include "engine/core/Vec3.h"
#include "units/CharacterTask.h"

namespace engine {
class Transform;
}

namespace Taviron {

class SpecialAttackTask : public CharacterTask {
public:
    engine::Transform* boneTay = nullptr;  // launch point
    int dmg = 0;                           // the chosen attack animation's damage

    engine::Routine Doing() override;
    void Done() override;
    // What one strike of an attack of `attackDmg` deals: all of it, or the share of it that each
    // strike of a many-strike attack deals (see DamageShare).
    int StrikeDamage(int attackDmg) const { return attackDmg / DamageShare(); }

protected:
    struct Rhythm {
        float attackSpeed = 1;        // speed of the attack animation
        float windUpEvents = 1;       // the wind-up, in event times at that speed
        float idleSpeed = 2;          // speed of the idle pause
        bool everyCycle = false;      // animations chosen every cycle (else once at start)
        bool stopAtRelease = true;    // at the hit moment, end instead of releasing once CheckStop holds
        bool stopAfterStart = false;  // test CheckStop right after the attack animation starts
    };
    explicit SpecialAttackTask(Rhythm rhythm);

    // Into how many strikes an attack's damage is divided (the piercing shot's two, the laser's
    // burns); every strike deals StrikeDamage.
    virtual int DamageShare() const { return 1; }
    // Where the attack-start effect shows: the hand, or the blast's weapon.
    virtual engine::Vec3 StartEffectPosition() const;
    // Right after the attack animation has started (the charged shot shows its projectile here).
    virtual void OnAttackStarted(MainCharacter& aimed) {}
    // The hit moment; `aimed` is none when the target has gone back to its pool meanwhile.
    virtual void Release(AnimData& attack, MainCharacter* aimed) = 0;

    // One contact's damage, dealt unless the unit is already dying.
    void Strike(MainCharacter* unit, int amount) const;
    // A projectile's damage handler: StrikeDamage(dmg) to what it touches, while this task exists.
    std::function<void(MainCharacter*)> Handler();
    engine::Vec3 HandPosition() const { return PointOf(boneTay); }
    const AnimData* firstAttack() const { return firstAttack_; }

    // Emits `id` at `at` as a T. A template of another class cannot be launched: it goes straight
    // back to its pool and the mistake is logged once.
    template <class T>
    T* EmitProjectile(ItemID id, engine::Vec3 at) {
        Item* item = EmitAt(id, at);
        if (T* projectile = dynamic_cast<T*>(item)) return projectile;
        WrongProjectile(item, id);
        return nullptr;
    }

private:
    Item* EmitAt(ItemID id, engine::Vec3 at);
    void WrongProjectile(Item* item, ItemID id);
    void TakeBackStartEffect();

    Rhythm rhythm_;
    const AnimData* firstAttack_ = nullptr;
    Vestrel::GameCore::ContentRef<Item> startFx_;
    bool warned_ = false;
};

}  // namespace Taviron
