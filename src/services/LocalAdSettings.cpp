/*
 * Turns the settings text into checked values, starting from the defaults and overwriting the keys
 * that are present. The small readers leave their target alone when a key is absent and throw when
 * its value is wrong. Parse catches that, along with the JSON library's own errors, and answers
 * plain defaults with one message.
 */
#include "services/LocalAdSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/SettingsFile.h"

namespace MyGame {

namespace {
using nlohmann::json;

// Indexed by the AdFormat value, like units and formats, so the order here must follow the enum.
constexpr std::array<std::string_view, kAdFormatCount> kKeys{"rewarded", "interstitial", "banner", "appOpen"};

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The path is only for the message, as in "rewarded." before "fillRate". The range is checked
// before the cast, which drops a fraction: 2.9 loadFailures becomes 2.
template <class T>
void Number(const json& object, std::string_view path, std::string_view key, T& out, double low,
            double high) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_number()) throw Bad(std::string(path) + std::string(key) + " is not a number");
    const double value = it->get<double>();
    if (!(value >= low && value <= high))
        throw Bad(std::string(path) + std::string(key) + " = " + it->dump() + " is outside " +
                  std::to_string(low) + " to " + std::to_string(high));
    out = static_cast<T>(value);
}

void Text(const json& object, std::string_view path, std::string_view key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_string()) throw Bad(std::string(path) + std::string(key) + " is not a text");
    out = it->get<std::string>();
}

// Null means the key is absent. The pointer leads into the parent, so the parsed document must
// outlive it.
const json* Object(const json& parent, std::string_view key) {
    const auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) throw Bad(std::string(key) + " is not an object");
    return &*it;
}
}  // namespace

LocalAdSettings LocalAdSettings::Parse(std::string_view text, std::string_view source, std::string* error) {
    LocalAdSettings s;
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw Bad("the file is not an object");
        Text(root, "", "sdkKey", s.sdkKey);
        Text(root, "", "networkName", s.networkName);
        // The upper bound is the largest 32-bit unsigned value, so the cast to the seed's type
        // cannot overflow.
        Number(root, "", "seed", s.seed, 0, 4294967295.0);
        if (const auto close = root.find("closeAtEnd"); close != root.end()) {
            if (!close->is_boolean()) throw Bad("closeAtEnd is not true or false");
            s.closeAtEnd = close->get<bool>();
        }
        const json* units = Object(root, "units");
        for (int i = 0; i < kAdFormatCount; ++i) {
            if (units) Text(*units, "units.", kKeys[i], s.units[i]);
            const json* format = Object(root, kKeys[i]);
            if (!format) continue;
            const std::string path = std::string(kKeys[i]) + ".";
            Format& f = s.formats[i];
            Number(*format, path, "fillRate", f.fillRate, 0, 1);
            Number(*format, path, "loadSeconds", f.loadSeconds, 0, 600);
            Number(*format, path, "loadFailures", f.loadFailures, 0, 1000000);
            Number(*format, path, "videoSeconds", f.videoSeconds, 0, 600);
            Number(*format, path, "revenue", f.revenue, 0, 1000);
        }
    } catch (const std::exception& e) {
        if (error) *error = std::string(source) + ": " + e.what() + "; the ad network uses its defaults";
        // A fresh object, because s may already hold values read before the bad one.
        return LocalAdSettings();
    }
    // Clears a message left in the caller's string, since an empty one stands for success.
    if (error) error->clear();
    return s;
}

LocalAdSettings LocalAdSettings::Read(const std::filesystem::path& file, std::string* error) {
    return ReadSettingsFile<LocalAdSettings>(file, error, "; the ad network uses its defaults");
}

}  // namespace MyGame
