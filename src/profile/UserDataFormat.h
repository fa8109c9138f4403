#pragma once
// The stored form of the profile: one MS-NRBF stream whose root is the UserData record, as the
// runtime's binary formatter writes it. The game's records are classes named UserData, UserHero,
// UserSkill, DoiHinh and int2 with typed members in stored order; ItemID values are enumeration
// records with the one member value__; lists are the standard generic List (_items, _size,
// _version) and maps the standard generic Dictionary (Version, Comparer, HashSize and, once the map
// has held an entry, KeyValuePairs). UserDataLayout names the records and their members once; the
// reader here and UserDataStream both follow it.
//
// Reading matches records by class name and members by member name and ignores library names. A
// member the stream does not have keeps the value of a new record (streams from older builds); a
// member of the wrong type, a root that is not UserData or a malformed stream throws
// engine::nrbf::FormatError naming the member. ItemID numbers without a name pass through
// unchanged. Decoding does not repair (UserData::Repair does), so tools see what is stored. Like
// .NET's reader, decoding takes the first stream of the bytes and stops at its end record.
//
// Encoding, and decoding the game's own saves, go through UserDataStream without building the
// generic record tree; every other stream is read through the engine's generic reader.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/Document.h"
#include "profile/UserData.h"

class UserDataFormat {
public:
    // The assembly the game's records are recorded with.
    static constexpr std::string_view kLibrary = "Assembly-CSharp";

    static std::vector<std::uint8_t> Encode(const UserData& data);
    static UserData Decode(std::span<const std::uint8_t> bytes);
    static UserData Decode(const engine::nrbf::Document& doc);
};
