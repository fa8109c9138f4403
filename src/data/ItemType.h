#pragma once
// ItemType classifies ItemID values (melee tiers, ranged tiers, packs, effect groups) and answers
// which tier a merge of two equal units produces. The sets are built once, on first use, by
// walking the named values in value order.
//
// The merge chain follows the board configuration's merge orders, which the battle layer hands
// over with SetMergeOrders when it loads them. Until then the tiers merge in value order, which is
// what the shipped content lists.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemID.h"

class ItemType {
public:
    static constexpr ItemID defaultHero = ItemID::Danh_Gan_1;  // the unit selected in a new profile

    static const std::vector<ItemID>& heros();  // empty: no tier is a hero in that sense
    static const std::vector<ItemID>& ranges();
    static const std::vector<ItemID>& meeles();
    static const std::vector<ItemID>& IapPacks();
    static const std::vector<ItemID>& listHitFx();
    static const std::vector<ItemID>& listFxFireWorks();

    static bool IsMeele(ItemID id);
    static bool IsRange(ItemID id);
    static bool IsIapPack(ItemID id);
    static bool IsHero(ItemID id);

    // Each order lists one kind's tiers from lowest to highest.
    static void SetMergeOrders(std::vector<ItemID> meelesMergeOrder, std::vector<ItemID> rangesMergeOrder);
    static const std::vector<ItemID>& meelesMergeOrder();
    static const std::vector<ItemID>& rangesMergeOrder();

    // True for a melee or ranged tier that is in its kind's merge order and not its last entry.
    static bool CanMerge(ItemID id);
    // The entry after id in its merge order, or None when CanMerge is false.
    static ItemID NextMerge(ItemID id);

    // f clamped to [0, 1], times 255, truncated toward zero; NaN reads as 0.
    static std::uint8_t ToByte(float f);
    // "#RRGGBB" in upper-case hexadecimal for rich text; alpha is ignored.
    static std::string ToRGBHex(float r, float g, float b);
    template <class Colour>
    static std::string ToRGBHex(const Colour& colour) {
        return ToRGBHex(colour.r, colour.g, colour.b);
    }
};
