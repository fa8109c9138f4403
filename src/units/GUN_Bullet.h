#pragma once
// GUN_Bullet: the shell of the battle skill GUN. It only rises, straight up its column, and
// strikes the first enemy unit it meets with the gun's damage; there it bursts into
// `bulletNumbers` splinters (GUN_Spread_Bullet) fanned around its aim, each with an equal share of
// the damage, that fly on and strike other enemies. A shell that meets nobody ends with its pooled
// lifetime.
#include <vector>

#include "core/Item.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/tween/Tweens.h"

class MainCharacter;

class GUN_Bullet : public Taviron::Item, public engine::ContactListener2D {
public:
    static constexpr float kRise = 20;     // how far above its aim point it flies
    static constexpr float kRiseTime = 2;  // seconds
    static constexpr int kBulletNumbers = 5;

    float speed = 10;  // kept for the content; the rise is timed instead
    int bulletNumbers = kBulletNumbers;
    int dmg = 0;
    engine::Vec3 dir;  // from where it was fired to its aim point

    void Shoot(int _dmg, engine::Vec3 _dir);
    // The damages a shell of `dmg` strikes with, appended to `out`: its own and its splinters' share.
    void Damages(int dmg, std::vector<int>& out) const;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnKill() override;

    // The splinters' turns (degrees) around the aim for n splinters: n / 2 of them at s, 2s, ...
    // then the rest at 0, -s, -2s, ... with s = 90 / (n / 2) in integers. The default five give
    // 45, 90, 0, -45, -90. Nothing for n below 1.
    template <class F>
    static void ForEachSplinterAngle(int n, F&& f) {
        if (n < 1) return;
        const int k = n / 2;
        const int s = k > 0 ? 90 / k : 0;
        for (int i = 1; i <= k; ++i) f(i * s);
        for (int i = 0; i < n - k; ++i) f(-i * s);
    }
    // `v` turned about the screen axis by `degrees` (counter-clockwise).
    static engine::Vec3 Turned(engine::Vec3 v, float degrees);

private:
    void Burst(MainCharacter& hit);
    int Share(int damage) const { return damage / bulletNumbers; }  // a splinter's, for bulletNumbers >= 1
    engine::Tween rise_;
    bool hit_ = false;
};
