#pragma once
// Taviron.CharacterTask: one behaviour of a battle unit (wait, move, attack, react to a hit, die,
// celebrate), a child object of the unit template run by the unit's task controller. The
// controller calls Run, advances the Doing body one step per frame, and calls Done when the body
// ends or a trigger task of higher priority takes over. Tasks are reused for the whole life of
// their unit object; each run starts a fresh body.
//
// Waits inside bodies count frame time themselves (no nested routines), so a body that waits
// allocates nothing while it waits.
#include <string>
#include <vector>

#include "core/ContentRef.h"
#include "core/Item.h"
#include "data/CharacterData.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "units/Direction.h"
#include "units/TaskPriority.h"

namespace engine {
class Transform;
}
class MainCharacter;
class CharacterAnim;

namespace Taviron {

class CharacterTask : public Item {
public:
    MainCharacter* root = nullptr;  // the unit this task belongs to (an ancestor object)
    Vestrel::GameCore::ContentRef<MainCharacter> target;
    engine::Transform* rootTf = nullptr;
    static inline MainCharacter* player = nullptr;  // unused by the game's tasks
    static inline engine::Transform* playerTf = nullptr;
    static inline const engine::SessionReset resets_{player, playerTf};
    CharacterAnim* anim = nullptr;
    int priority = static_cast<int>(TaskPriority::Idle);
    float coolDown = 0;
    bool loop = false;
    float rate = 1;
    Direction _enemyAttackDirection = Direction::Right;
    int _animAttackIndex = 0;

    virtual void SetRoot(MainCharacter* _root);
    virtual void Setup(MainCharacter* _root);
    virtual void Run();
    virtual engine::Routine Doing();
    virtual void Done();
    virtual bool CanTrigger(const CharacterTask& triggerTask) const;
    virtual bool CheckRate() const;
    virtual std::vector<MainCharacter*> GetAllTargetsInRange(float range) const;
    virtual MainCharacter* GetFirstTargetInRange(float attackRange) const;
    virtual MainCharacter* GetTarget() const;
    virtual bool CheckStop() const;
    void SetTarget(MainCharacter* _target);
    AnimData* GetAttackAnim(CharacterData& characterData) const;

    // The nearest living opponent of `unit` from `from` (ties: the unit that became live first).
    static MainCharacter* NearestOpponent(const MainCharacter& unit, engine::Vec3 from);
    // Faces the unit toward `other`: Left (mirrored) when it stands to the right of it.
    void FaceToward(const MainCharacter& other) const;
    // How every attack begins: the nearest living opponent becomes the target and the unit faces
    // it, once. False when there is none.
    bool TargetNearestOpponent();
    // The first entry of the unit's attack animations, timed at `timeScale`; none without one.
    const AnimData* FirstAttackAnim(float timeScale) const;
    // The moving and attacking tasks' drawing order: lower on screen draws in front.
    void ApplySortingOrder() const;
    // Where a hand point of the template stands as the unit now faces: the points are drawn facing
    // right and hang from the unit's root, which is not mirrored with the skeleton. The unit's own
    // position without one.
    engine::Vec3 PointOf(const engine::Transform* bone) const;
};

}  // namespace Taviron
