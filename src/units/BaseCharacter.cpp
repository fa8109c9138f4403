#include "units/BaseCharacter.h"

#include <algorithm>

namespace Taviron {

bool BaseCharacter::IsDeadState(State state) {
    return std::find(deadState.begin(), deadState.end(), state) != deadState.end();
}

void BaseCharacter::BaseInit() {
    LoadConfigData();
    mainMachine = StateMachine<State>();
    // The code's own records replace whatever a template listed for these states.
    constexpr State owned[] = {State::None, State::Start, State::Die,
                               State::Win,  State::Lose,  State::SoloWin};
    std::erase_if(stateInfos, [&](const StateInfo& info) {
        return std::find(std::begin(owned), std::end(owned), info.state) != std::end(owned);
    });
    auto record = [this](State state, void (BaseCharacter::*action)()) {
        StateInfo info;
        info.state = state;
        if (action) info.onStart.Add([this, action] { (this->*action)(); });
        stateInfos.push_back(std::move(info));
    };
    record(State::None, nullptr);
    record(State::Start, &BaseCharacter::OnStart);
    record(State::Die, &BaseCharacter::OnDie);
    record(State::Win, &BaseCharacter::OnWin);
    record(State::Lose, &BaseCharacter::OnLose);
    record(State::SoloWin, &BaseCharacter::OnSoLoWin);
    for (const StateInfo& info : stateInfos) mainMachine.Add(info);
    Init();
    mainMachine.SetCurrentState(initState);
    IsInit = true;
}

void BaseCharacter::OnUpdate() {
    if (IsInit) mainMachine.Update();
}

// Every state a unit passes through gets an entry the first time; room for all of them up front
// keeps a unit's first hit or first death in a battle from growing the list mid-fight.
BaseCharacter::BaseCharacter() { transferDataDic.reserve(16); }

void BaseCharacter::SetTransferData(State state, const StateTransferData* transferData) {
    for (auto& [key, value] : transferDataDic)
        if (key == state) {
            value = transferData;
            return;
        }
    transferDataDic.emplace_back(state, transferData);
}

void BaseCharacter::ChangeState(State newState, State oldState, BaseCharacter* sender,
                                const StateTransferData* transferData) {
    BaseChangeState(newState, oldState, transferData);
}

void BaseCharacter::BaseChangeState(State newState, State oldState, const StateTransferData* transferData) {
    if (IsDeadState(GetState())) return;
    SetTransferData(newState, transferData);
    CheckNotSupportStart(newState, transferData);
    CheckNotSupportStop(oldState, transferData);
    SetState(newState, transferData);
    SetTransferData(oldState, nullptr);
}

void BaseCharacter::CheckNotSupportStart(State state, const StateTransferData* transferData) {
    for (const StateInfo& info : notSupportStateInfos)
        if (info.state == state) {
            OnNotSupportStart(state, transferData);
            info.onStart.Invoke();
            return;
        }
}

void BaseCharacter::CheckNotSupportStop(State state, const StateTransferData* transferData) {
    for (const StateInfo& info : notSupportStateInfos)
        if (info.state == state) {
            OnNotSupportStop(state);
            info.onStop.Invoke();
            return;
        }
}

void BaseCharacter::SetState(State newState, const StateTransferData* _transferData) {
    if (!mainMachine.IsSupportState(newState)) return;
    if (!setSameState && newState == GetState()) return;
    mainMachine.SetCurrentState(newState);
}

}  // namespace Taviron
