#pragma once
// One payment our store has taken or is waiting on, as the receipts file keeps it. A receipt
// moves Pending -> Purchased (or Failed), then Granting (the broker began, countBefore noted) ->
// Granted (the grant is saved in the profile). Granted receipts of non-consumable packs are what
// "restore purchases" grants again.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemID.h"
#include "data/ItemValue.h"

namespace MyGame {

class StoreReceiptFormat;

struct StoreReceipt {
    enum class State : std::int32_t { Pending = 0, Purchased = 1, Granting = 2, Granted = 3, Failed = 4 };

    std::string orderId;
    std::string productId;
    ItemID pack = ItemID::None;
    State state = State::Pending;
    // Unix seconds at which a pending payment settles, and how.
    std::int64_t settleAt = 0;
    bool settlesBought = true;
    std::int64_t countBefore = -1;
    std::vector<ItemValue> rewards;

    // The broker still owes this payment's grant.
    bool Owed() const { return state == State::Purchased || state == State::Granting; }
};

// The receipts file's record: every receipt, and the number of the next order.
struct StoreReceipts {
    using Format = StoreReceiptFormat;
    std::int32_t nextOrder = 1;
    std::vector<StoreReceipt> receipts;
};

}  // namespace MyGame
