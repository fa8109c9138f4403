#pragma once
// The stored form of the shop ("ShopManagerPath"): one MS-NRBF stream whose root is a UserShopData
// record with the members adsWatchToday (Int32) and listUserShopItem, a generic List of UserShopItem
// records with the one member id (an ItemID enumeration value), as the runtime's binary formatter
// writes them.
//
// Reading matches records and members by name; a member the stream lacks keeps the value of a fresh
// state, null entries are skipped, and anything else that does not fit (another root, an entry that
// is no UserShopItem, a member of the wrong type) throws engine::nrbf::FormatError naming it.
#include <cstdint>
#include <span>
#include <vector>

struct UserShopData;

class UserShopDataFormat {
public:
    static std::vector<std::uint8_t> Encode(const UserShopData& data);
    static UserShopData Decode(std::span<const std::uint8_t> bytes);
};
