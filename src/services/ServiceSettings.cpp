/*
 * Loads the two service addresses from the settings file, judging each on its own. Load starts
 * with both empty and fills one only after its value proves to be a string and Check answers with
 * an empty refusal. A bad field is logged and skipped while the other still counts; an unreadable
 * file or a root that is not an object leaves both empty.
 */
#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"

std::string ServiceSettings::Check(std::string_view field, std::string_view url) {
    // A check by eye of the text only: the HTTP client's own (which loads the network library)
    // runs when a request is sent, off the start-up's path, and refuses anything this lets by.
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t schemeEnd = lower.rfind("https://", 0) == 0  ? 8
                                  : lower.rfind("http://", 0) == 0 ? 7
                                                                   : 0;
    const bool printable =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    const std::string_view rest = schemeEnd ? url.substr(schemeEnd) : std::string_view{};
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (schemeEnd && printable && !host.empty() && host.find('@') == std::string_view::npos) return "";
    return std::string(field) + ": refused URL " + engine::HttpClient::RedactUrl(url) +
           ": only http and https URLs with a host (and no user name) are allowed";
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& folder) {
    ServiceSettings settings;
    const auto file = folder / kFileName;
    const auto read = engine::AtomicFile::Read(file, 64u << 10);
    if (read.missing) return settings;
    if (!read) {
        engine::Log::Error("services settings: " + read.error);
        return settings;
    }
    // With exceptions off, malformed text yields a discarded value, which fails the is_object test
    // below.
    const auto json = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("services settings: " + file.string() + " is not a JSON object; ignored");
        return settings;
    }
    const std::pair<const char*, std::string*> fields[] = {{"collector", &settings.collectorUrl},
                                                           {"remote_config", &settings.remoteConfigUrl}};
    for (const auto& [name, target] : fields) {
        // Indexing a const JSON object needs an existing key, so absent ones are skipped first.
        if (!json.contains(name)) continue;
        const auto& value = json[name];
        if (!value.is_string()) {
            engine::Log::Error("services settings: " + file.string() + ": \"" + name +
                               "\" is not a text; ignored");
            continue;
        }
        if (const std::string refusal = Check(name, value.get<std::string>()); !refusal.empty()) {
            engine::Log::Error("services settings: " + file.string() + ": " + refusal);
            continue;
        }
        *target = value.get<std::string>();
    }
    return settings;
}
