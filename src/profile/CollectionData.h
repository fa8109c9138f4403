#pragma once
// The stored collection state ("CollectionManagerPath"): one UserCollection per tier of the fixed
// table below, which also gives each tier's one-time gold reward.
#include <cstdint>
#include <span>
#include <vector>

#include "profile/CollectionDataFormat.h"
#include "profile/UserCollection.h"

struct CollectionEntry {
    ItemID id;
    std::int32_t gold;
};

struct CollectionData {
    using Format = CollectionDataFormat;

    // The tiers in the order the popup lists them.
    static std::span<const CollectionEntry> Table();
    // The table's gold for a tier, 0 for a tier not in it.
    static std::int32_t Reward(ItemID id);
    // Every entry unclaimed, in table order.
    static CollectionData Fresh();

    std::vector<UserCollection> userCollections;

    // A state saved before a tier was added gains that tier, unclaimed.
    void Repair();
};
