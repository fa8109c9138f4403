#include "data/ContentReader.h"

#include <algorithm>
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

}  // namespace

void ContentReader::Fail(std::string_view entry, std::string_view problem) const {
    throw engine::AssetError(Location(file_, entry) + ": " + std::string(problem));
}

void ContentReader::FailField(std::string_view entry, std::string_view field, std::string_view problem) const {
    Fail(entry, "field \"" + std::string(field) + "\" " + std::string(problem));
}

void ContentReader::ExpectObject(const Json& value, std::string_view entry) const {
    if (!value.is_object()) Fail(entry, "must be an object, not " + Shown(value));
}

void ContentReader::WarnUnknownFields(const Json& object, std::string_view entry,
                                      std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            engine::Log::Warning(Location(file_, entry) + ": unknown field \"" + key + "\" is ignored");
    }
}

const ContentReader::Json& ContentReader::Required(const Json& object, std::string_view entry,
                                                   std::string_view field) const {
    const auto it = object.find(field);
    if (it == object.end()) FailField(entry, field, "is missing");
    return *it;
}

std::int32_t ContentReader::IntOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(number);
        } else {
            const auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(number);
        }
        FailField(entry, field, "is out of the 32-bit range: " + Shown(value));
    }
    FailField(entry, field, "must be a whole number, not " + Shown(value));
}

float ContentReader::FloatOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_number()) FailField(entry, field, "must be a number, not " + Shown(value));
    const double number = value.get<double>();
    if (!std::isfinite(static_cast<float>(number)))
        FailField(entry, field, "is out of the float range: " + Shown(value));
    return static_cast<float>(number);
}

std::string ContentReader::StringOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (!value.is_string()) FailField(entry, field, "must be a text, not " + Shown(value));
    return value.get<std::string>();
}

void ContentReader::FailEnum(const Json& value, std::string_view entry, std::string_view field,
                             std::string_view allowed) const {
    FailField(entry, field, "must be one of " + std::string(allowed) + ", not " + Shown(value));
}

std::int32_t ContentReader::Int(const Json& object, std::string_view entry, std::string_view field) const {
    return IntOf(Required(object, entry, field), entry, field);
}

std::int32_t ContentReader::Int(const Json& object, std::string_view entry, std::string_view field,
                                std::int32_t fallback) const {
    const auto it = object.find(field);
    return it == object.end() ? fallback : IntOf(*it, entry, field);
}

float ContentReader::Float(const Json& object, std::string_view entry, std::string_view field) const {
    return FloatOf(Required(object, entry, field), entry, field);
}

float ContentReader::Float(const Json& object, std::string_view entry, std::string_view field,
                           float fallback) const {
    const auto it = object.find(field);
    return it == object.end() ? fallback : FloatOf(*it, entry, field);
}

bool ContentReader::Bool(const Json& object, std::string_view entry, std::string_view field,
                         bool fallback) const {
    const auto it = object.find(field);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) FailField(entry, field, "must be true or false, not " + Shown(*it));
    return it->get<bool>();
}

std::string ContentReader::String(const Json& object, std::string_view entry, std::string_view field,
                                  std::string fallback) const {
    const auto it = object.find(field);
    return it == object.end() ? fallback : StringOf(*it, entry, field);
}

ItemID ContentReader::ItemValueOf(const Json& value, std::string_view entry, std::string_view field) const {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        // By name only: a number belongs in a JSON number, where it cannot be mistaken for a typo.
        if (!name.empty() && !(name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))) {
            if (const auto id = ParseItemID(name)) return *id;
        }
        FailField(entry, field, "names no ItemID: " + Shown(value));
    }
    if (value.is_number_integer()) return static_cast<ItemID>(IntOf(value, entry, field));
    FailField(entry, field, "must be an ItemID name or number, not " + Shown(value));
}

ItemID ContentReader::Item(const Json& object, std::string_view entry, std::string_view field) const {
    return ItemValueOf(Required(object, entry, field), entry, field);
}

ItemID ContentReader::Item(const Json& object, std::string_view entry, std::string_view field,
                           ItemID fallback) const {
    const auto it = object.find(field);
    return it == object.end() ? fallback : ItemValueOf(*it, entry, field);
}

const ContentReader::Json& ContentReader::Array(const Json& object, std::string_view entry,
                                                std::string_view field) const {
    const Json& value = Required(object, entry, field);
    if (!value.is_array()) FailField(entry, field, "must be a list, not " + Shown(value));
    return value;
}

const ContentReader::Json& ContentReader::ArrayOrEmpty(const Json& object, std::string_view entry,
                                                       std::string_view field) const {
    static const Json empty = Json::array();
    const auto it = object.find(field);
    if (it == object.end()) return empty;
    if (!it->is_array()) FailField(entry, field, "must be a list, not " + Shown(*it));
    return *it;
}

std::vector<std::string> ContentReader::Strings(const Json& object, std::string_view entry,
                                                std::string_view field) const {
    std::vector<std::string> texts;
    const Json& list = ArrayOrEmpty(object, entry, field);
    texts.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        texts.push_back(StringOf(list[i], entry, std::string(field) + "[" + std::to_string(i) + "]"));
    return texts;
}

std::vector<ItemID> ContentReader::Items(const Json& object, std::string_view entry,
                                         std::string_view field) const {
    std::vector<ItemID> ids;
    const Json& list = ArrayOrEmpty(object, entry, field);
    ids.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        ids.push_back(ItemValueOf(list[i], entry, std::string(field) + "[" + std::to_string(i) + "]"));
    return ids;
}
