#pragma once
// A game-time wait that a unit task steps by hand inside its own routine logic: each step says
// "still waiting" while less than `seconds` of game time has passed since it was made or reset.
// It can also be awaited by a routine directly.
#include "engine/core/Routine.h"

class MyWaitForSeconds : public engine::CustomYieldInstruction {
public:
    float seconds;
    float startTime;

    explicit MyWaitForSeconds(float seconds);
    // One step: true while still waiting.
    bool MoveNext() { return KeepWaiting(); }
    bool KeepWaiting() override;
    void Reset();
};
