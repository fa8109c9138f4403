#pragma once
// One value of an NRBF tree: null, a primitive of the format (every integer size, Single, Double,
// Boolean, Char, Decimal kept as its text, DateTime as ticks and kind, TimeSpan as ticks), a string,
// or a reference to an object or array of the Document (by its index there, so that a graph with
// cycles owns nothing twice). Accessors throw FormatError naming the expected and the found kind.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/nrbf/Enums.h"

namespace engine::nrbf {

namespace detail {
template <class T, class V>
struct IsAlternativeOf : std::false_type {};
template <class T, class... Ts>
struct IsAlternativeOf<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};
}  // namespace detail

struct Null {
    bool operator==(const Null&) const = default;
};
// One UTF-16 code unit of .NET; the stream stores it as UTF-8.
struct Char {
    char16_t code = 0;
    bool operator==(const Char&) const = default;
};
// System.Decimal as the stream stores it: invariant-culture text such as "-12.50".
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
// System.DateTime: 62 bits of 100 ns ticks since 0001-01-01 and the kind (0 unspecified, 1 UTC, 2 local).
struct DateTime {
    int64_t ticks = 0;
    uint8_t kind = 0;
    bool operator==(const DateTime&) const = default;
};
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// A string object. `id` is its object id in the stream it came from (0 for a new string); strings that
// share an id are one object there and are written once, then referenced. Equality is by text.
struct String {
    std::string text;
    int32_t id = 0;
    bool operator==(const String& other) const { return text == other.text; }
};
// An object or array of the Document, by index in Document::nodes.
struct Ref {
    uint32_t node = 0;
    bool operator==(const Ref&) const = default;
};

class Value {
public:
    using Data = std::variant<Null, bool, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                              uint64_t, float, double, Char, Decimal, DateTime, TimeSpan, String, Ref>;

    template <class T>
    static constexpr bool IsAlternative = detail::IsAlternativeOf<T, Data>::value;

    Value() = default;
    template <class T>
    requires IsAlternative<std::remove_cvref_t<T>> Value(T&& v) : data_(std::forward<T>(v)) {}
    Value(const char* text) : data_(String{text, 0}) {}
    Value(std::string text) : data_(String{std::move(text), 0}) {}
    Value(std::string_view text) : data_(String{std::string(text), 0}) {}

    const Data& data() const { return data_; }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(data_);
    }
    template <class T>
    const T* If() const {
        return std::get_if<T>(&data_);
    }

    bool IsNull() const { return Is<Null>(); }
    bool AsBool() const { return As<bool>(); }
    uint8_t AsByte() const { return As<uint8_t>(); }
    int16_t AsInt16() const { return As<int16_t>(); }
    int32_t AsInt32() const { return As<int32_t>(); }
    int64_t AsInt64() const { return As<int64_t>(); }
    float AsSingle() const { return As<float>(); }
    double AsDouble() const { return As<double>(); }
    const std::string& AsString() const { return As<String>().text; }
    Ref AsRef() const { return As<Ref>(); }

    template <class T>
    const T& As() const {
        if (const T* v = std::get_if<T>(&data_)) return *v;
        Mismatch(KindName(IndexOf<T>()));
    }

    // The format's primitive type of this value: None for null and references, String for strings.
    PrimitiveType Primitive() const;
    // "Int32", "String", "null", "reference", ...
    std::string_view KindName() const { return KindName(data_.index()); }

    bool operator==(const Value&) const = default;

private:
    template <class T, size_t I = 0>
    static constexpr size_t IndexOf() {
        if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Data>>)
            return I;
        else
            return IndexOf<T, I + 1>();
    }
    static std::string_view KindName(size_t index);
    [[noreturn]] void Mismatch(std::string_view expected) const;

    Data data_;
};

}  // namespace engine::nrbf
