#pragma once
// Taviron.BaseCharacterController: the unit's task controller. From battle start on it runs the
// normal tasks in rotation (take the head of the queue, run it to its end, take the next), while
// events from outside (a hit, a stun, death, the battle's end) queue trigger tasks that take over
// as soon as the running task's CanTrigger allows. The trigger queue only ever holds tasks of the
// highest pending priority, one per class. Each phase step is followed by one frame of waiting.
#include <deque>
#include <vector>

#include "engine/core/Routine.h"
#include "units/BaseCharacterModule.h"

namespace Taviron {

class CharacterTask;
class CharacterIdleTask;
class CharacterHitTask;
class CharacterDieTask;
class CharacterEndGameTask;
class CharacterStunTask;

class BaseCharacterController : public BaseCharacterModule {
public:
    enum class E_State : int { None = 0, StartTask = 1, DoingTask = 2, DoneTask = 3, OutTrigger = 4 };

    E_State _curState = E_State::None;
    std::vector<CharacterTask*> taskList;  // normal tasks among the children, in child order (template)
    std::vector<CharacterIdleTask*> idleList;
    CharacterHitTask* hitTask = nullptr;
    CharacterDieTask* dieTask = nullptr;
    std::deque<CharacterTask*> tasks;
    CharacterTask* curTask = nullptr;
    std::deque<CharacterTask*> triggerTasks;
    CharacterEndGameTask* endGameTask = nullptr;
    CharacterStunTask* stunTask = nullptr;

    E_State curState() const { return _curState; }

    // Finds the task components among the children (what a template does once it is built).
    void CollectTasks();

    void SetRoot(MainCharacter* _root) override;
    void Init() override;
    void OnStart() override;
    void Run();
    void AddTriggerTask(CharacterTask* triggerTask);
    void GetHit(MainCharacter* reason, int dmg, AnimDirection _attackDirection, ItemID hitFx,
                engine::Vec3 hitPos) override;
    void OnDie() override;
    void OnWin() override;
    void OnLose() override;
    virtual void OnDoneTask(CharacterTask* task);
    virtual void OnStartTask(CharacterTask* task) {}
    void InitTask(ItemID id) {}

private:
    engine::Routine ControllerRoutine();
    void FinishCurrent();
    engine::RoutineHandle routine_;
};

}  // namespace Taviron
