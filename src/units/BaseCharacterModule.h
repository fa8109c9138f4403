#pragma once
// A module of a battle unit (controller, animation, hit-point bar): a state host of its own that
// is told about every state change of its root and shares the root's working configuration.
#include "units/BaseCharacter.h"

namespace engine {
class Transform;
}

class BaseCharacterModule : public Taviron::BaseCharacter {
public:
    MainCharacter* root = nullptr;  // the unit this module belongs to (its parent object)
    engine::Transform* rootTf = nullptr;

    virtual void SetRoot(MainCharacter* _root);
    // A change started on a module goes to the root (and from there to every module); one sent by
    // the root applies here. `None` as the state left means this module's own current state.
    void ChangeState(State newState, State oldState = State::None, BaseCharacter* sender = nullptr,
                     const Taviron::StateTransferData* transferData = nullptr) override;
};
