#include "ProfileJson.h"

#include <string>
#include <type_traits>

#include "profile/UserDataLayout.h"

namespace {
using nlohmann::ordered_json;

std::string Key(ItemID id) { return ToString(id); }
std::string Key(std::int32_t number) { return std::to_string(number); }

// Each member as the layout names it: records as objects, lists as arrays, maps as objects keyed by
// the key's text.
template <class T>
ordered_json Json(const T& v) {
    if constexpr (std::is_same_v<T, ItemID>) {
        if (IsNamed(v)) return std::string(NameOf(v));
        return static_cast<std::int32_t>(v);
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (IsVector<T>::value) {
        ordered_json out = ordered_json::array();
        for (const auto& item : v) out.push_back(Json(item));
        return out;
    } else if constexpr (IsMap<T>::value) {
        ordered_json out = ordered_json::object();
        for (const auto& [key, value] : v) out[Key(key)] = Json(value);
        return out;
    } else {
        ordered_json out = ordered_json::object();
        ForEachMember(
            v, [&](std::string_view name, const auto& member) { out[std::string(name)] = Json(member); });
        return out;
    }
}
}  // namespace

ordered_json ProfileJson::FromUserData(const UserData& d) { return Json(d); }
