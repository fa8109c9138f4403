#pragma once
// The ad formats of the ad network, with the names its revenue reports carry, and what a network
// answers when a load or a show fails.
#include <string_view>

namespace MyGame {

enum class AdFormat { Rewarded, Interstitial, Banner, AppOpen };
inline constexpr int kAdFormatCount = 4;

constexpr std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "";
}

enum class AdError { None = 0, NoFill = 204, NotReady = -23, NotInitialised = -5601, LoadFailed = -5001 };

constexpr std::string_view ToString(AdError error) {
    switch (error) {
        case AdError::None:
            return "None";
        case AdError::NoFill:
            return "NoFill";
        case AdError::NotReady:
            return "AdNotReady";
        case AdError::NotInitialised:
            return "NotInitialised";
        case AdError::LoadFailed:
            return "AdLoadFailed";
    }
    return "Unknown";
}

}  // namespace MyGame
