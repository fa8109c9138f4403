#include "data/ContentReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

// What the author wrote, short enough for one log line.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

std::string Location(std::string_view file, std::string_view entry) {
    std::string text(file);
    text += ": ";
    text += entry;
    return text;
}

bool LooksLikeNumber(const std::string& text) {
    return !text.empty() && (text.front() == '-' || (text.front() >= '0' && text.front() <= '9'));
}

}  // namespace

void ContentReader::Fail(std::string_view entry, std::string_view problem) const {
    throw engine::AssetError(Location(file_, entry) + ": " + std::string(problem));
}

void ContentReader::FailField(std::string_view entry, std::string_view field,
                              std::string_view problem) const {
    Fail(entry, "field \"" + std::string(field) + "\" " + std::string(problem));
}

void ContentReader::Warn(std::string_view entry, std::string_view problem) const {
    engine::Log::Warning(Location(file_, entry) + ": " + std::string(problem));
}

void ContentReader::ExpectObject(const Json& value, std::string_view entry) const {
    if (!value.is_object()) Fail(entry, "must be an object, not " + Shown(value));
}

std::int32_t ContentReader::IntOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_number_integer()) FailField(entry, field, "must be a whole number, not " + Shown(value));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
            return static_cast<std::int32_t>(value.get<std::uint64_t>());
    } else if (const auto number = value.get<std::int64_t>(); number >= kMin && number <= kMax) {
        return static_cast<std::int32_t>(number);
    }
    FailField(entry, field, "is out of the 32-bit range: " + Shown(value));
}

float ContentReader::FloatOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_number()) FailField(entry, field, "must be a number, not " + Shown(value));
    const double number = value.get<double>();
    if (!std::isfinite(static_cast<float>(number)))
        FailField(entry, field, "is out of the float range: " + Shown(value));
    return static_cast<float>(number);
}

bool ContentReader::BoolOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_boolean()) FailField(entry, field, "must be true or false, not " + Shown(value));
    return value.get<bool>();
}

std::string ContentReader::StringOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_string()) FailField(entry, field, "must be a text, not " + Shown(value));
    return value.get<std::string>();
}

ItemID ContentReader::ItemOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (value.is_string()) {
        // By name only: a number belongs in a JSON number, where it cannot be mistaken for a typo.
        const std::string& name = value.get_ref<const std::string&>();
        if (!LooksLikeNumber(name))
            if (const auto id = ParseItemID(name)) return *id;
        FailField(entry, field, "names no ItemID: " + Shown(value));
    }
    if (value.is_number_integer()) return static_cast<ItemID>(IntOf(value, entry, field));
    FailField(entry, field, "must be an ItemID name or number, not " + Shown(value));
}

const ContentReader::Json& ContentReader::ListOf(const Json& value, std::string_view entry,
                                                 std::string_view field) const {
    if (!value.is_array()) FailField(entry, field, "must be a list, not " + Shown(value));
    return value;
}

void ContentReader::FailEnum(const Json& value, std::string_view entry, std::string_view field,
                             std::string_view allowed) const {
    FailField(entry, field, "must be one of " + std::string(allowed) + ", not " + Shown(value));
}
