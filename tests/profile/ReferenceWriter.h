#pragma once
// The profile built as a record tree and written by the engine's generic writer, whose output is
// checked against the runtime's own streams. It follows the same stored layout as the game's direct
// encoder (UserDataLayout), which must give the same bytes; the layout itself is checked member by
// member in UserDataFormatTest.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/nrbf/Writer.h"
#include "profile/UserData.h"
#include "profile/UserDataLayout.h"

namespace reference {
using engine::nrbf::Value;
using engine::nrbf::Writer;

class Encoder {
public:
    std::vector<std::uint8_t> Run(const UserData& d) { return w_.Finish(Encode(d)); }

private:
    template <class T>
    Value Encode(const T& v) {
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) {
            return v;
        } else if constexpr (std::is_same_v<T, ItemID>) {
            return w_.EnumValue(Class<ItemID>(), static_cast<std::int32_t>(v));
        } else if constexpr (IsVector<T>::value) {
            std::vector<Value> items;
            items.reserve(v.size());
            for (const auto& item : v) items.push_back(Encode(item));
            return w_.List(Type<typename T::value_type>(), std::move(items));
        } else if constexpr (IsMap<T>::value) {
            std::vector<std::pair<Value, Value>> entries;
            for (const auto& [key, value] : v) entries.emplace_back(Encode(key), Encode(value));
            return w_.Dictionary(Type<typename T::key_type>(), Type<typename T::mapped_type>(), entries);
        } else {
            std::vector<Value> values;
            ForEachMember(v, [&](std::string_view, const auto& member) { values.push_back(Encode(member)); });
            return w_.New(Class<T>(), std::move(values));
        }
    }

    // The layouts, made once: every save writes the same declarations.
    template <class T>
    static const engine::nrbf::ClassType& Class() {
        static const engine::nrbf::ClassType type = StoredClass<T>();
        return type;
    }
    template <class T>
    static const engine::nrbf::TypeRef& Type() {
        static const engine::nrbf::TypeRef type = StoredType<T>();
        return type;
    }

    Writer w_;
};

inline std::vector<std::uint8_t> Encode(const UserData& data) { return Encoder().Run(data); }
}  // namespace reference
