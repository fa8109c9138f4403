#include "units/BaseCharacterController.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "units/CharacterDieTask.h"
#include "units/CharacterEndGameTask.h"
#include "units/CharacterHitTask.h"
#include "units/CharacterIdleTask.h"
#include "units/CharacterStunTask.h"
#include "units/CharacterTask.h"
#include "units/MainCharacter.h"

namespace Taviron {

void BaseCharacterController::CollectTasks() {
    taskList.clear();
    idleList.clear();
    hitTask = nullptr;
    dieTask = nullptr;
    endGameTask = nullptr;
    stunTask = nullptr;
    std::vector<CharacterTask*> found;
    gameObject().GetComponentsInChildren<CharacterTask>(found, true);
    for (CharacterTask* task : found) {
        if (auto* idle = dynamic_cast<CharacterIdleTask*>(task)) idleList.push_back(idle);
        if (auto* hit = dynamic_cast<CharacterHitTask*>(task)) {
            if (!hitTask) hitTask = hit;
        } else if (auto* die = dynamic_cast<CharacterDieTask*>(task)) {
            if (!dieTask) dieTask = die;
        } else if (auto* end = dynamic_cast<CharacterEndGameTask*>(task)) {
            if (!endGameTask) endGameTask = end;
        } else if (auto* stun = dynamic_cast<CharacterStunTask*>(task)) {
            if (!stunTask) stunTask = stun;
        } else {
            taskList.push_back(task);
        }
    }
}

void BaseCharacterController::SetRoot(MainCharacter* _root) {
    BaseCharacterModule::SetRoot(_root);
    for (CharacterTask* task : taskList) task->SetRoot(_root);
    for (CharacterTask* task : {static_cast<CharacterTask*>(hitTask), static_cast<CharacterTask*>(dieTask),
                                static_cast<CharacterTask*>(stunTask)})
        if (task) task->SetRoot(_root);
}

void BaseCharacterController::Init() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    _curState = E_State::None;
    curTask = nullptr;
    tasks.assign(taskList.begin(), taskList.end());
    for (CharacterTask* task : taskList) task->Setup(root);
    for (CharacterTask* task : {static_cast<CharacterTask*>(hitTask), static_cast<CharacterTask*>(dieTask),
                                static_cast<CharacterTask*>(stunTask)})
        if (task) task->Setup(root);
    triggerTasks.clear();
}

void BaseCharacterController::OnStart() { Run(); }

void BaseCharacterController::Run() {
    StopAllCoroutines();
    routine_ = {};
    if (gameObject().activeInHierarchy()) routine_ = StartCoroutine(ControllerRoutine());
}

void BaseCharacterController::AddTriggerTask(CharacterTask* triggerTask) {
    if (!triggerTask) return;
    triggerTask->Setup(root);
    const std::type_info& kind = typeid(*triggerTask);
    std::erase_if(triggerTasks, [&](CharacterTask* queued) { return typeid(*queued) == kind; });
    triggerTasks.push_back(triggerTask);
    int maxPriority = triggerTasks.front()->priority;
    for (CharacterTask* queued : triggerTasks) maxPriority = std::max(maxPriority, queued->priority);
    std::erase_if(triggerTasks, [&](CharacterTask* queued) { return queued->priority < maxPriority; });
}

void BaseCharacterController::GetHit(MainCharacter* reason, int dmg, AnimDirection _attackDirection,
                                     ItemID hitFx, engine::Vec3 hitPos) {
    if (hitTask) AddTriggerTask(hitTask);
}

void BaseCharacterController::OnDie() {
    if (!dieTask) return;
    dieTask->SetAttackDirection(root ? root->attackDirection : 0);
    AddTriggerTask(dieTask);
}

void BaseCharacterController::OnWin() {
    if (endGameTask && root && root->characterSide == CharacterSide::Player) AddTriggerTask(endGameTask);
}

void BaseCharacterController::OnLose() {
    if (endGameTask && root && root->characterSide == CharacterSide::Enemy) AddTriggerTask(endGameTask);
}

void BaseCharacterController::OnDoneTask(CharacterTask* task) {
    if (task->priority == static_cast<int>(TaskPriority::Die)) {
        _curState = E_State::None;
        curTask = nullptr;
        triggerTasks.clear();
    }
}

void BaseCharacterController::FinishCurrent() {
    CharacterTask* task = curTask;
    task->Done();
    if (task->loop) tasks.push_back(task);
    OnDoneTask(task);
}

engine::Routine BaseCharacterController::ControllerRoutine() {
    _curState = E_State::StartTask;
    curTask = nullptr;
    engine::Routine body;  // the running task's body; a local, so stopping the controller frees it
    while (true) {
        E_State next = _curState;
        bool named = false;
        switch (_curState) {
            case E_State::StartTask:
                if (!curTask) {
                    // Templates give at least one normal task a rate above 0.
                    while (!curTask) {
                        if (tasks.empty()) co_return;
                        CharacterTask* candidate = tasks.front();
                        tasks.pop_front();
                        if (candidate->CheckRate())
                            curTask = candidate;
                        else
                            tasks.push_back(candidate);
                    }
                    curTask->Run();
                    OnStartTask(curTask);
                }
                next = E_State::DoingTask, named = true;
                break;
            case E_State::DoingTask:
                if (!curTask) {
                    next = E_State::StartTask, named = true;
                    break;
                }
                if (!body.valid()) body = curTask->Doing();
                if (body.Step()) {
                    body = engine::Routine();
                    next = E_State::DoneTask, named = true;
                }
                break;
            case E_State::DoneTask:
                if (curTask) {
                    CharacterTask* task = curTask;
                    FinishCurrent();
                    // The die task returned the unit to its pool; nothing more runs.
                    if (task->priority == static_cast<int>(TaskPriority::Die)) co_return;
                }
                curTask = nullptr;
                next = E_State::StartTask, named = true;
                break;
            case E_State::OutTrigger: {
                body = engine::Routine();
                if (curTask) FinishCurrent();
                if (_curState == E_State::None) co_return;
                curTask = triggerTasks.front();
                triggerTasks.pop_front();
                curTask->Run();
                OnStartTask(curTask);
                next = E_State::DoingTask, named = true;
                break;
            }
            case E_State::None:
                co_return;
        }
        if (!triggerTasks.empty() && (!curTask || curTask->CanTrigger(*triggerTasks.front()))) {
            // A body interrupted here is dropped; the OutTrigger step calls the task's Done.
            next = E_State::OutTrigger, named = true;
        }
        if (named) _curState = next;
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace Taviron
