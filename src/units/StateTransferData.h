#pragma once
// The payload a state change may carry. The game never subclasses it and always passes none; the
// hosts keep it per state so that a template's own state actions could read it.
namespace Taviron {

class StateTransferData {
public:
    virtual ~StateTransferData() = default;
};

}  // namespace Taviron
