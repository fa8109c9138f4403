#pragma once
// Reads the values of a configuration file (assets/data/...) and turns every authoring mistake
// into one clear error naming the file, the entry (by its ItemID name where it has one) and the
// field, e.g.
//   .../CharacterDataManager.json: meelesMergerOrder[2] Danh_Gan_3: field "baseHP" is missing
// Errors are thrown as engine::AssetError, the engine's error for broken content. ContentRecord
// reads the fields of one entry through it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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
    [[noreturn]] void FailField(std::string_view entry, std::string_view field,
                                std::string_view problem) const;
    void Warn(std::string_view entry, std::string_view problem) const;

    void ExpectObject(const Json& value, std::string_view entry) const;

    // Each converts one value written for field of entry, or throws.
    std::int32_t IntOf(const Json& value, std::string_view entry, std::string_view field) const;
    float FloatOf(const Json& value, std::string_view entry, std::string_view field) const;
    bool BoolOf(const Json& value, std::string_view entry, std::string_view field) const;
    std::string StringOf(const Json& value, std::string_view entry, std::string_view field) const;
    // An ItemID written by name or by number; any 32-bit number is kept, named or not.
    ItemID ItemOf(const Json& value, std::string_view entry, std::string_view field) const;
    const Json& ListOf(const Json& value, std::string_view entry, std::string_view field) const;

    template <class E, std::size_t N>
    E EnumOf(const Json& value, std::string_view entry, std::string_view field,
             const std::array<EnumName<E>, N>& names) const {
        if (value.is_string()) {
            if (const auto found = ValueIn<E>(names, value.get_ref<const std::string&>())) return *found;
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

private:
    [[noreturn]] void FailEnum(const Json& value, std::string_view entry, std::string_view field,
                               std::string_view allowed) const;

    std::string file_;
};
