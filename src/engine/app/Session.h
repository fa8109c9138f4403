#pragma once
// The engine's process-wide state, back to a fresh start in one call: every scene unloaded (its
// objects destroyed), no routine or tween left, the clock at zero with time scale 1, the random
// generator seeded, no pointer held, and every static registered with SessionReset back to its
// first value. The game's own Session builds on it; engine tests call it around every test so none
// sees what the one before left.
#include <cstdint>

namespace engine {

class Session {
public:
    static void Reset(std::uint64_t seed = 0);
};

}  // namespace engine
