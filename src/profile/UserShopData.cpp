/*
 * Keeps the shop state complete against a fixed pack table: a fresh state is an empty one put
 * through the same repair as a loaded one.
 */
#include "profile/UserShopData.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<ShopItemEntry, 2> kTable{{{ItemID::pack_gold_1, 30000}, {ItemID::pack_gold_2, 100000}}};
}  // namespace

std::span<const ShopItemEntry> UserShopData::listShopItems() { return kTable; }

UserShopData UserShopData::Fresh() {
    UserShopData data;
    data.Repair();
    return data;
}

void UserShopData::Repair() {
    adsWatchToday = std::clamp(adsWatchToday, 0, MaxAdsPerDay);
    // Missing packs go to the end, so stored entries keep their order and a second run adds
    // nothing.
    for (const ShopItemEntry& entry : kTable) {
        const bool present = std::any_of(listUserShopItem.begin(), listUserShopItem.end(),
                                         [&entry](const UserShopItem& item) { return item.id == entry.id; });
        if (!present) listUserShopItem.push_back({.id = entry.id});
    }
}
