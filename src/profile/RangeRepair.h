#pragma once
// The range check of a loaded record: a stored value that no play can reach (a flipped byte the
// checksum could not vouch for, a hand edit) is put back in its range with a warning that names the
// member, never kept. Called by the records' Repair after decoding.
//
//     RangeRepair::Clamp(hero.level, UserHero::StartLevel, UserHero::AllMaxLevel, "heroes[3].level");
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class RangeRepair {
public:
    // Answers whether the value had to change.
    static bool Clamp(std::int32_t& value, std::int32_t least, std::int32_t most, std::string_view member);
    static bool AtLeast(std::int32_t& value, std::int32_t least, std::string_view member) {
        return Clamp(value, least, std::numeric_limits<std::int32_t>::max(), member);
    }
    // "The stored profile's <member>: <what>", as a warning.
    static void Warn(std::string_view member, std::string_view what);
};
