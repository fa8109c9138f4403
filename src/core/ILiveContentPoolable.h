#pragma once
// Sweeps every live pooled object (units, projectiles, effects) back to its pool in one go. The
// content registry registers its sweep here; scene clean-up and unload call KillEverything.
#include <functional>
#include <vector>

class ILiveContentPoolable {
public:
    static void KillEverything();
    // Adds a sweep; the registry calls it once at start-up.
    static void RegisterSweep(std::function<void()> sweep);

private:
    static inline std::vector<std::function<void()>> sweeps_;
};
