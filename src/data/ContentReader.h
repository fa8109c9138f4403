#pragma once
// Reads the fields of a configuration file (assets/data/...) into plain structs, and turns every
// authoring mistake into one clear error: the file, the entry (by its ItemID name where it has
// one) and the field, e.g.
//   .../CharacterDataManager.json: meelesMergerOrder[2] Danh_Gan_3: field "baseHP" is missing
// Errors are thrown as engine::AssetError, the engine's error for broken content. Fields that are
// not known are reported as warnings, since a misspelt optional field would otherwise vanish.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/EnumName.h"
#include "data/ItemID.h"

class ContentReader {
public:
    using Json = nlohmann::json;

    // file: the name errors show (the resolved path of the content file).
    explicit ContentReader(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    [[noreturn]] void Fail(std::string_view entry, std::string_view problem) const;
    [[noreturn]] void FailField(std::string_view entry, std::string_view field, std::string_view problem) const;

    // The object itself must be a JSON object.
    void ExpectObject(const Json& value, std::string_view entry) const;
    void WarnUnknownFields(const Json& object, std::string_view entry,
                           std::initializer_list<std::string_view> known) const;

    // Required fields: missing or mistyped throws. Optional ones answer fallback when absent but
    // still throw when present with the wrong type.
    std::int32_t Int(const Json& object, std::string_view entry, std::string_view field) const;
    std::int32_t Int(const Json& object, std::string_view entry, std::string_view field,
                     std::int32_t fallback) const;
    float Float(const Json& object, std::string_view entry, std::string_view field) const;
    float Float(const Json& object, std::string_view entry, std::string_view field, float fallback) const;
    bool Bool(const Json& object, std::string_view entry, std::string_view field, bool fallback) const;
    std::string String(const Json& object, std::string_view entry, std::string_view field,
                       std::string fallback) const;
    ItemID Item(const Json& object, std::string_view entry, std::string_view field) const;
    ItemID Item(const Json& object, std::string_view entry, std::string_view field, ItemID fallback) const;

    // An ItemID written by name or by number; any 32-bit number is kept, named or not.
    ItemID ItemValueOf(const Json& value, std::string_view entry, std::string_view field) const;

    // A required array, or an optional one (absent reads as empty).
    const Json& Array(const Json& object, std::string_view entry, std::string_view field) const;
    const Json& ArrayOrEmpty(const Json& object, std::string_view entry, std::string_view field) const;
    std::vector<std::string> Strings(const Json& object, std::string_view entry, std::string_view field) const;
    std::vector<ItemID> Items(const Json& object, std::string_view entry, std::string_view field) const;

    template <class E, std::size_t N>
    E Enum(const Json& object, std::string_view entry, std::string_view field,
           const std::array<EnumName<E>, N>& names, E fallback) const {
        const auto it = object.find(field);
        if (it == object.end()) return fallback;
        return EnumValueOf(*it, entry, field, std::span<const EnumName<E>>(names));
    }
    template <class E, std::size_t N>
    E Enum(const Json& object, std::string_view entry, std::string_view field,
           const std::array<EnumName<E>, N>& names) const {
        return EnumValueOf(Required(object, entry, field), entry, field, std::span<const EnumName<E>>(names));
    }

private:
    const Json& Required(const Json& object, std::string_view entry, std::string_view field) const;
    std::int32_t IntOf(const Json& value, std::string_view entry, std::string_view field) const;
    float FloatOf(const Json& value, std::string_view entry, std::string_view field) const;
    std::string StringOf(const Json& value, std::string_view entry, std::string_view field) const;
    [[noreturn]] void FailEnum(const Json& value, std::string_view entry, std::string_view field,
                               std::string_view allowed) const;

    template <class E>
    E EnumValueOf(const Json& value, std::string_view entry, std::string_view field,
                  std::span<const EnumName<E>> names) const {
        if (value.is_string()) {
            if (const auto found = ValueIn(names, value.get_ref<const std::string&>())) return *found;
        } else if (value.is_number_integer()) {
            const std::int32_t number = IntOf(value, entry, field);
            for (const EnumName<E>& row : names)
                if (static_cast<std::int32_t>(row.value) == number) return row.value;
        }
        std::string allowed;
        for (const EnumName<E>& row : names) {
            if (!allowed.empty()) allowed += ", ";
            allowed += row.name;
        }
        FailEnum(value, entry, field, allowed);
    }

    std::string file_;
};
