#pragma once
// The stored form of the collection ("CollectionManagerPath"): one MS-NRBF stream whose root is a
// CollectionData record with the one member userCollections, a generic List of UserCollection
// records with members id (an ItemID enumeration value) and isClaimed (Boolean), in that order, as
// the runtime's binary formatter writes them.
//
// Reading matches records and members by name; a member the stream lacks keeps the value of a new
// entry, null entries are skipped, and anything else that does not fit (another root, an entry that
// is no UserCollection, a member of the wrong type) throws engine::nrbf::FormatError naming it.
#include <cstdint>
#include <span>
#include <vector>

struct CollectionData;

class CollectionDataFormat {
public:
    static std::vector<std::uint8_t> Encode(const CollectionData& data);
    static CollectionData Decode(std::span<const std::uint8_t> bytes);
};
