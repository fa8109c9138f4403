#include "engine/core/SessionReset.h"

namespace engine {

std::vector<std::function<void()>>& SessionReset::Resets() {
    // Made on first use: registrations run during static initialisation, in any order of files.
    static std::vector<std::function<void()>> resets;
    return resets;
}

void SessionReset::ResetAll() {
    for (const auto& reset : Resets()) reset();
}

}  // namespace engine
