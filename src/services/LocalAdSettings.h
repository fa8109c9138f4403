#pragma once
// How our own ad network behaves, from "LocalAdNetwork.json" in the data folder (every key is
// optional; a missing file means the defaults below):
//
//     {"sdkKey": "local-key", "networkName": "LocalAds", "seed": 1, "closeAtEnd": false,
//      "units": {"rewarded": "rv-1", "interstitial": "int-1", "banner": "ban-1", "appOpen": "aoa-1"},
//      "rewarded": {"fillRate": 1, "loadSeconds": 0, "loadFailures": 0, "videoSeconds": 1,
//                   "revenue": 0.012}, "interstitial": {...}, "banner": {...}, "appOpen": {...}}
//
// fillRate is the chance (0 to 1) that a load fills; loadFailures the number of first loads that
// fail whatever the fill rate; loadSeconds and videoSeconds are real time; revenue is in USD per
// impression. A file that cannot be read, or a value of the wrong kind or out of range, is reported
// (the message names the file and the key) and the defaults serve for the whole file.
#include <array>
#include <filesystem>
#include <string>

#include "services/AdFormat.h"

namespace MyGame {

struct LocalAdSettings {
    struct Format {
        double fillRate = 1;
        float loadSeconds = 0;
        int loadFailures = 0;
        float videoSeconds = 1;
        double revenue = 0.01;
    };

    static constexpr std::string_view kFileName = "LocalAdNetwork.json";

    std::string sdkKey = "local-ad-network-key";
    std::string networkName = "LocalAds";
    unsigned seed = 1;
    // A finished full-screen ad closes by itself instead of waiting for the player's close.
    bool closeAtEnd = false;
    // No banner unit unless the file names one ("units": {"banner": "local-banner"}), so no banner
    // is loaded: its room moves the battle screen's bottom band up, and every recorded session and
    // script presses that band where it stands without one.
    std::array<std::string, kAdFormatCount> units{"local-rewarded", "local-interstitial", "",
                                                  "local-app-open"};
    // No app-open ad unless the file asks for one: a start waits for nothing.
    std::array<Format, kAdFormatCount> formats{Format{}, Format{}, Format{}, Format{.fillRate = 0}};

    const std::string& Unit(AdFormat format) const { return units[static_cast<int>(format)]; }
    Format& Of(AdFormat format) { return formats[static_cast<int>(format)]; }
    const Format& Of(AdFormat format) const { return formats[static_cast<int>(format)]; }

    // Parses `text`; on failure answers the defaults and sets `error` ("<source>: rewarded.fillRate ...").
    static LocalAdSettings Parse(std::string_view text, std::string_view source, std::string* error);
    // Reads the file; a missing file gives the defaults without an error.
    static LocalAdSettings Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace MyGame
