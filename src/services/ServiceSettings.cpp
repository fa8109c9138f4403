#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"

std::string ServiceSettings::Check(std::string_view field, std::string_view url) {
    const std::string refusal = engine::HttpClient::CheckUrl(url);
    return refusal.empty() ? "" : std::string(field) + ": " + refusal;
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
    const auto json = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("services settings: " + file.string() + " is not a JSON object; ignored");
        return settings;
    }
    const std::pair<const char*, std::string*> fields[] = {{"collector", &settings.collectorUrl},
                                                           {"remote_config", &settings.remoteConfigUrl}};
    for (const auto& [name, target] : fields) {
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
