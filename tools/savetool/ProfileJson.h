#pragma once
// The stored profile by member name, in stored order, with ItemID values by name (a number without
// a name prints as that number, as text in map keys).
#include <nlohmann/json.hpp>

#include "profile/UserData.h"

class ProfileJson {
public:
    static nlohmann::ordered_json FromUserData(const UserData& data);
};
