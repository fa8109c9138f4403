#pragma once
// How the layers below the services reach the store that takes real payments for packs. The store
// (MyGame::LocalStore, above them) fills the hooks when it starts; until then no pack has a price
// and every purchase fails at once, so nothing is ever granted unpaid.
//
//     PaidStore::PriceText(ItemID::pack_remove_ads);   // "$2.99", or "" with no store
//     PaidStore::Purchase(ItemID::pack_buy_unit, {{ItemID::Danh_Gan_5, 1}},
//                         [](PaidStore::Outcome outcome, const PaidStore::Receipt* receipt) {});
//
// A purchase shows the store's own confirmation sheet; the answer comes later, from the frame
// loop. A purchase the store confirms is not granted here: the store hands its receipt to
// BuyManager::GrantReceipt, which grants it exactly once and then tells the store (Granting before
// it writes the profile, Granted after the profile is saved), so a quit between the two is found
// and settled at the next start. A pending purchase answers Pending now and is granted, the same
// way, when it completes, possibly in a later run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/ItemID.h"
#include "data/ItemValue.h"

class PaidStore {
public:
    enum class Outcome { Purchased, Cancelled, Failed, Pending };

    // A payment the store has confirmed, as the broker grants it.
    struct Receipt {
        std::string orderId;
        ItemID pack = ItemID::None;
        // What the purchase grants besides the pack itself, as the buyer handed it in.
        std::vector<ItemValue> rewards;
        // The pack's counter just before a grant began, or -1 before any began: a counter above
        // it means the grant reached the profile.
        std::int64_t countBefore = -1;
    };

    // The receipt comes with Purchased only, and is the broker's to grant.
    using Answer = std::function<void(Outcome, const Receipt*)>;
    static inline std::function<std::string(ItemID)> priceText;
    static inline std::function<void(ItemID, std::vector<ItemValue>, Answer)> purchase;
    static inline std::function<void(const std::string& orderId, std::int64_t countBefore)> granting;
    static inline std::function<void(const std::string& orderId)> granted;
    // Answers how many purchases were granted again.
    static inline std::function<int()> restore;
    static inline std::function<bool()> sheetShown;

    // The pack's price as the store's catalogue writes it; empty when no store is connected.
    static std::string PriceText(ItemID pack);
    // Answers Failed at once when no store is connected.
    static void Purchase(ItemID pack, std::vector<ItemValue> rewards, Answer answer);
    static void Granting(const std::string& orderId, std::int64_t countBefore);
    static void Granted(const std::string& orderId);
    // Grants again the packs the store's receipts hold that the profile has lost (ad removal and
    // the other packs bought once for good); -1 with no store.
    static int Restore();
    // The store's sheet is on screen: the back key is its own (a popup must not close under it).
    static bool Waiting() { return sheetShown && sheetShown(); }
};
