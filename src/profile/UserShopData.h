#pragma once
// The stored shop state ("ShopManagerPath"): the shop videos claimed since the last daily reset and
// one UserShopItem per gold pack of the fixed table below.
#include <cstdint>
#include <span>
#include <vector>

#include "profile/UserShopDataFormat.h"
#include "profile/UserShopItem.h"

struct ShopItemEntry {
    ItemID id;
    std::int32_t gold;  // what the pack pays below levelShowMergeGold
};

struct UserShopData {
    using Format = UserShopDataFormat;
    static constexpr std::int32_t MaxAdsPerDay = 5;

    // The gold packs, in the order the shop lists them.
    static std::span<const ShopItemEntry> listShopItems();
    // No video claimed, every pack of the table.
    static UserShopData Fresh();

    std::int32_t adsWatchToday = 0;
    std::vector<UserShopItem> listUserShopItem;

    // A state saved before a pack was added gains it; a count outside 0 to MaxAdsPerDay is brought
    // inside (below 0 it would hand out more than five videos a day).
    void Repair();
};
