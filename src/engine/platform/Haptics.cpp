#include "engine/platform/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

Haptics& Haptics::Main() {
    static Haptics haptics;
    return haptics;
}

std::string_view Haptics::Name(Pattern pattern) {
    switch (pattern) {
        case Pattern::Selection:
            return "Selection";
        case Pattern::Success:
            return "Success";
        case Pattern::Warning:
            return "Warning";
        case Pattern::Failure:
            return "Failure";
        case Pattern::LightImpact:
            return "LightImpact";
        case Pattern::MediumImpact:
            return "MediumImpact";
        case Pattern::HeavyImpact:
            return "HeavyImpact";
        case Pattern::RigidImpact:
            return "RigidImpact";
        case Pattern::SoftImpact:
            return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(Pattern pattern) {
    if (!enabled_) return;
    if (!IsAvailable() && !unavailableLogged_) {
        Log::Info("Haptics are not available on this device; " + std::string(Name(pattern)) +
                  " and later patterns are not felt");
        unavailableLogged_ = true;
    }
    last_ = pattern;
    ++played_;
}

void Haptics::ResetRecord() {
    unavailableLogged_ = false;
    last_.reset();
    played_ = 0;
}

}  // namespace engine
