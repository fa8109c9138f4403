#include "units/BaseCharacterModule.h"

#include "units/MainCharacter.h"

void BaseCharacterModule::SetRoot(MainCharacter* _root) {
    root = _root;
    rootTf = _root ? &_root->transform() : nullptr;
    dataSave = _root ? _root->dataSave : nullptr;
    data = _root ? _root->data : nullptr;
}

void BaseCharacterModule::ChangeState(State newState, State oldState, BaseCharacter* sender,
                                      const Taviron::StateTransferData* transferData) {
    if (oldState == State::None) oldState = GetState();
    if (root && sender != root) {
        root->ChangeState(newState, oldState, this, transferData);
        return;
    }
    BaseChangeState(newState, oldState, transferData);
}
