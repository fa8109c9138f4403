#pragma once
// Taviron.BaseCharacter: a host of the unit state machine. A battle unit's root (MainCharacter)
// and each of its modules (controller, animation, hit-point bar) is one; a state change made on
// the root reaches the root and then every module, and each host reacts through its own state
// actions (OnStart, OnDie, OnWin, OnLose). Die, Win and Lose are terminal: once a host is in one
// of them it accepts no further change.
//
// Modules share the root's working copy of the configuration (`data`), so there is one hp.
#include <array>
#include <utility>
#include <vector>

#include "core/ILiveContentPoolable.h"
#include "data/AnimDirection.h"
#include "data/CharacterData.h"
#include "data/ItemID.h"
#include "engine/core/Vec3.h"
#include "units/StateMachine.h"
#include "units/StateTransferData.h"

class MainCharacter;

namespace Taviron {

class BaseCharacter : public ILiveContentPoolable {
public:
    enum class State : int {
        None = 0,
        MainLoop = 100,
        Attack = 200,
        Move = 300,
        SoloWin = 301,
        Die = 400,
        AutoTarget = 700,
        FoundTarget = 701,
        NoTarget = 702,
        Start = 1100,
        EnemySetDestination = 1101,
        Animation = 1300,
        Animation_Appear = 1301,
        Animation_Appear_Done = 1302,
        Win = 1400,
        Lose = 1401,
    };
    using StateInfo = StateMachine<State>::Record;

    BaseCharacter();

    static constexpr std::array<State, 3> deadState{State::Die, State::Win, State::Lose};

    const CharacterData* dataSave = nullptr;  // the configuration asset (template)
    CharacterData* data = nullptr;            // the working copy, owned by the root
    StateMachine<State> mainMachine;
    State initState = State::None;
    bool setSameState = true;
    std::vector<StateInfo> stateInfos;            // template list, completed by BaseInit
    std::vector<StateInfo> notSupportStateInfos;  // reactions to entering or leaving a state
    // Payload of the state being entered; a few states at most, so a flat list.
    std::vector<std::pair<State, const StateTransferData*>> transferDataDic;
    bool IsInit = false;

    virtual void BaseInit();
    virtual void Init() {}
    virtual void OnWin() {}
    virtual void OnLose() {}
    virtual void OnSoLoWin() {}
    virtual void OnStart() {}
    virtual bool LoadConfigData() { return true; }
    virtual void OnUpdate();
    virtual void ChangeState(State newState, State oldState = State::None, BaseCharacter* sender = nullptr,
                             const StateTransferData* transferData = nullptr);
    virtual void GetHit(MainCharacter* reason, int dmg, AnimDirection _attackDirection, ItemID hitFx,
                        engine::Vec3 hitPos) {}
    virtual void GetHitBySkill(int dmg, AnimDirection _attackDirection, ItemID hitFx, engine::Vec3 hitPos) {}
    virtual void OnDie() {}
    virtual void CheckNotSupportStart(State state, const StateTransferData* transferData);
    virtual void OnNotSupportStart(State state, const StateTransferData* transferData) {}
    virtual void CheckNotSupportStop(State state, const StateTransferData* transferData);
    virtual void OnNotSupportStop(State state) {}

    State GetState() const { return mainMachine.CurrentState(); }
    void SetState(State newState, const StateTransferData* _transferData = nullptr);
    static bool IsDeadState(State state);

protected:
    // Steps a to f of a change, applied to this host alone.
    void BaseChangeState(State newState, State oldState, const StateTransferData* transferData);
    void SetTransferData(State state, const StateTransferData* transferData);
};

}  // namespace Taviron
