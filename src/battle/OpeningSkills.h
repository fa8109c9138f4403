#pragma once
// Where the opening skills strike: the battle screen asks at the start of a battle, once per
// unlocked skill. CAB sweeps a row, so it is aimed at a row holding two enemies or more; GUN fires
// up a column, so it is aimed at the front of a column holding two or more; BALL rolls in from one
// side at a random height; ICE stuns half of the enemies it froze.
//
// The choices over grid positions are kept apart from the units so that their rules and ties can
// be checked on plain positions. Random draws go through engine::Random, in the order given.
//
// The skills' places and paths are written in board units: column 0 at x = 0 and row 0 at y = 0,
// one slot a column or a row, with no lane between the halves. World puts such a point on this
// board, and the Cab/Gun helpers move what would show in the camera's view just outside it, so an
// item never pops into sight on a wide screen.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"
#include "profile/int2.h"

class MainCharacter;

class OpeningSkills {
public:
    struct BallShot {
        engine::Vec3 start;
        engine::Vec3 aim;
    };

    // Index into `positions` (the living enemies in live-content order): the enemy sharing its row
    // with another one with the smallest column, the first on ties; a random enemy when no row is
    // shared; none for no enemies.
    static std::optional<size_t> CabTargetIndex(const std::vector<int2>& positions);
    // The same with columns, the smallest row winning.
    static std::optional<size_t> GunTargetIndex(const std::vector<int2>& positions);
    static BallShot BallTarget();
    // floor(n / 2) distinct indices below n, drawn uniformly (a repeat is drawn again); none for n < 2.
    static std::vector<size_t> IceStunIndices(size_t n);
    // The same into `chosen`, which keeps its room (the ICE routine draws mid-battle).
    static void IceStunIndices(size_t n, std::vector<size_t>& chosen);

    // The living enemies (side Enemy, hit points above 0) standing on a slot, in live-content order.
    static std::vector<MainCharacter*> LivingEnemies();
    static MainCharacter* CabTarget(const std::vector<MainCharacter*>& enemies);
    static MainCharacter* GunTarget(const std::vector<MainCharacter*>& enemies);

    static constexpr float kEmitX = -3.f;
    static constexpr engine::Vec3 kGunEmit{-3.f, -4.5f, 0.f};
    static constexpr engine::Vec3 kIceEmit{-3.f, 6.5f, 0.f};
    static constexpr float kCabEntryX = -1.2f;  // where the truck stops to sound its horn
    static constexpr float kExitX = 15.f;       // where the truck and the gun drive off to
    // How far an item's centre stays outside the view to be out of sight: the truck's half length.
    static constexpr float kOffView = 1.3f;
    // The gun's wheels stay this far above the bottom of the view.
    static constexpr float kGunAboveBottom = 0.3f;

    // A point in board units on this board, in world units.
    static engine::Vec3 World(engine::Vec3 boardPoint);
    // Board x for an item entering from the left or leaving to the right, in world x out of view.
    static float EnterX(float boardX, const engine::Rect& view);
    static float LeaveX(float boardX, const engine::Rect& view);
    // The gun's road: its board place, or higher where that lies under the view's bottom.
    static float GunRoadY(const engine::Rect& view);
};
