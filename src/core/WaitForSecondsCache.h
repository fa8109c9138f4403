#pragma once
// Shared wait objects, one per duration: routines that wait the same time share one object (a
// wait carries no per-use state). Keys are exact floats.
#include <map>

#include "engine/core/Routine.h"

class WaitForSecondsCache {
public:
    static const engine::WaitSeconds& Get(float seconds);
    static const engine::WaitSeconds& GetRealTime(float seconds);

    static inline const engine::WaitSeconds WAIT_ONE = engine::Wait::Seconds(1);
    static inline const engine::WaitSeconds WAIT_TWO = engine::Wait::Seconds(2);
    static inline const engine::WaitSeconds WAIT_REAL_ONE = engine::Wait::RealSeconds(1);
    static inline const engine::WaitSeconds WAIT_REAL_TWO = engine::Wait::RealSeconds(2);

private:
    static inline std::map<float, engine::WaitSeconds> scaled_;
    static inline std::map<float, engine::WaitSeconds> real_;
};
