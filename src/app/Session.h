#pragma once
// One session of play from a fresh start, in one call: the engine's state (scenes, routines,
// tweens, clock, random generator, pointer; engine::Session), then the game's: the hub without a
// listener, no live content and fresh query lists, and every static registered with
// engine::SessionReset beside its declaration (the battle contexts, the remote switches, the
// theme, the bonus-level request...) back to its first value. The game
// starts with it, and every test fixture calls it before and after each test, so no test sees
// what another left. Configuration loaded once (content, the profile's folder) is not session state.
//
//     Session::Reset(7);   // as a new process with random seed 7
#include <cstdint>

class Session {
public:
    static void Reset(std::uint64_t seed = 0);
};
