#pragma once
// Waits while a condition holds, but no longer than `delay` seconds of game time after it was
// made; stops as soon as the condition is false.
#include <functional>
#include <optional>

#include "engine/core/Routine.h"

class WaitForSecondsWhile : public engine::CustomYieldInstruction {
public:
    std::function<bool()> predicate;
    float delay;
    std::optional<float> lastTrue;

    WaitForSecondsWhile(std::function<bool()> predicate, float delay);
    bool KeepWaiting() override;
};
