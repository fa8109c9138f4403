#pragma once
// The game's version as the build names it ("1.0.0"): what a store listing and the settings
// screen show.
#include <string_view>

namespace engine {

inline constexpr std::string_view kAppVersion = ML_VERSION;

}  // namespace engine
