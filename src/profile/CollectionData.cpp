#include "profile/CollectionData.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<CollectionEntry, 8> kTable{{{ItemID::Danh_Gan_3, 1000},
                                                 {ItemID::Danh_Xa_4, 2500},
                                                 {ItemID::Danh_Xa_5, 10000},
                                                 {ItemID::Danh_Gan_6, 25000},
                                                 {ItemID::Danh_Xa_7, 100000},
                                                 {ItemID::Danh_Gan_8, 300000},
                                                 {ItemID::Danh_Gan_9, 500000},
                                                 {ItemID::Danh_Xa_10, 1000000}}};
}  // namespace

std::span<const CollectionEntry> CollectionData::Table() { return kTable; }

std::int32_t CollectionData::Reward(ItemID id) {
    const auto it =
        std::find_if(kTable.begin(), kTable.end(), [id](const CollectionEntry& e) { return e.id == id; });
    return it == kTable.end() ? 0 : it->gold;
}

CollectionData CollectionData::Fresh() {
    CollectionData data;
    data.Repair();
    return data;
}

void CollectionData::Repair() {
    for (const CollectionEntry& entry : kTable) {
        const bool present = std::any_of(userCollections.begin(), userCollections.end(),
                                         [&entry](const UserCollection& c) { return c.id == entry.id; });
        if (!present) userCollections.push_back({.id = entry.id});
    }
}
