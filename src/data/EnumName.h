#pragma once
// Name tables for the small enumerations of the configuration records. Content files may write an
// enumeration value by name (as the records are authored) or by number; logs print the name.
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// The name of value in names, or empty when the value has none.
template <class E>
std::string_view NameIn(std::span<const EnumName<E>> names, E value) {
    const auto it =
        std::find_if(names.begin(), names.end(), [value](const auto& row) { return row.value == value; });
    return it != names.end() ? it->name : std::string_view{};
}

template <class E>
std::optional<E> ValueIn(std::span<const EnumName<E>> names, std::string_view name) {
    const auto it =
        std::find_if(names.begin(), names.end(), [name](const auto& row) { return row.name == name; });
    if (it == names.end()) return std::nullopt;
    return it->value;
}
