#include "engine/platform/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {
constexpr std::size_t kReadLimit = 4096;  // a few numbers; anything larger is not this file
}

std::string WindowPlacement::Encode() const {
    const nlohmann::json json = {
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    return json.dump() + "\n";
}

std::optional<WindowPlacement> WindowPlacement::Decode(std::string_view text, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<WindowPlacement> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    WindowPlacement placement;
    const struct {
        const char* key;
        int* value;
        int least, most;
    } numbers[] = {
        {"x", &placement.x, -kMaxOffset, kMaxOffset},
        {"y", &placement.y, -kMaxOffset, kMaxOffset},
        {"width", &placement.width, kMinSize, kMaxSize},
        {"height", &placement.height, kMinSize, kMaxSize},
    };
    for (const auto& number : numbers) {
        const auto found = json.find(number.key);
        if (found == json.end() || !found->is_number_integer())
            return fail(std::string("\"") + number.key + "\": not a whole number");
        const int64_t value = found->get<int64_t>();
        if (value < number.least || value > number.most)
            return fail(std::string("\"") + number.key + "\": " + std::to_string(value) + " is outside " +
                        std::to_string(number.least) + " to " + std::to_string(number.most));
        *number.value = static_cast<int>(value);
    }
    const auto fullscreen = json.find("fullscreen");
    if (fullscreen == json.end() || !fullscreen->is_boolean())
        return fail("\"fullscreen\": not true or false");
    placement.fullscreen = fullscreen->get<bool>();
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
    AtomicFile::RemoveTemporaries(file);
    const AtomicFile::ReadResult read = AtomicFile::Read(file, kReadLimit);
    if (read.missing) return std::nullopt;
    std::string why = read.error;
    if (read) {
        if (auto placement = Decode(read.bytes, &why)) return placement;
    }
    Log::Warning("Window: " + file.string() + " ignored (" + why + "); the window opens at its default size");
    return std::nullopt;
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
    const AtomicFile::Result written = AtomicFile::Write(file, Encode());
    if (!written) Log::Error("Window: size and position not kept: " + written.error);
    return static_cast<bool>(written);
}

}  // namespace engine
