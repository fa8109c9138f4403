#pragma once
// What our own store sells and how it answers, from the "store" object of "LocalAdNetwork.json" in
// the data folder, the file our ad network reads (every key is optional; no file, or no "store",
// means the catalogue below):
//
//     {"store": {"pack_remove_ads": {"productId": "merge_legion.remove_ads", "price": "$2.99",
//                                    "kind": "non-consumable", "outcome": "buy", "seconds": 0.6},
//                "pack_gold_1": {"outcome": "pending", "pendingSeconds": 30, "settles": "buy"}}}
//
// A product is named by its pack; productId and price are the catalogue's; kind is "consumable" or
// "non-consumable" (restored from the receipts when the profile lost it); outcome is what a press
// of BUY gets ("buy", "cancel", "fail" or "pending") after `seconds` of real time; a pending
// payment settles `pendingSeconds` later by the device's clock (across restarts) as `settles`
// says ("buy" or "fail"). A value of the wrong kind or out of range, or an unknown pack, is
// reported naming the file and the key, and the whole catalogue keeps its defaults.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemID.h"

namespace MyGame {

struct LocalStoreSettings {
    enum class Kind { Consumable, NonConsumable };
    enum class Outcome { Buy, Cancel, Fail, Pending };

    struct Product {
        ItemID pack = ItemID::None;
        std::string productId;
        std::string price;
        Kind kind = Kind::Consumable;
        Outcome outcome = Outcome::Buy;
        float seconds = 0.6f;
        double pendingSeconds = 20;
        bool settlesBought = true;
    };

    std::vector<Product> products{
        {ItemID::pack_remove_ads, "merge_legion.remove_ads", "$2.99", Kind::NonConsumable},
        {ItemID::pack_buy_unit, "merge_legion.hero_pack", "$0.99"},
        {ItemID::pack_gold_1, "merge_legion.gold_small", "$1.99"},
        {ItemID::pack_gold_2, "merge_legion.gold_large", "$4.99"},
        {ItemID::pack_gold_3, "merge_legion.gold_huge", "$9.99"},
    };

    // The product of a pack, or none.
    const Product* Of(ItemID pack) const;
    Product* Of(ItemID pack);

    // Parses the whole settings file's text; on failure answers the defaults and sets `error`
    // ("<source>: store.pack_gold_1.price ...").
    static LocalStoreSettings Parse(std::string_view text, std::string_view source, std::string* error);
    // Reads the file; a missing file gives the defaults without an error.
    static LocalStoreSettings Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace MyGame
