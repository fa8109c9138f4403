#pragma once
// The stored form of our store's receipts ("LocalStoreReceipts"): one MS-NRBF stream whose root is
// a StoreReceipts record (nextOrder Int32, receipts a List of StoreReceipt: orderId and productId
// String, pack an ItemID value, state, settleAt Int64, settlesBought Boolean, countBefore Int64,
// rewards a List of StoreReward: id an ItemID value, value Int32), saved through DataPersistent,
// so atomic and sealed like the profile.
//
// Members are matched by name; a missing one keeps its default. A root or an entry of another
// class, or a member of the wrong type, throws engine::nrbf::FormatError naming it.
#include <cstdint>
#include <span>
#include <vector>

#include "services/StoreReceipt.h"

namespace MyGame {

class StoreReceiptFormat {
public:
    static std::vector<std::uint8_t> Encode(const StoreReceipts& receipts);
    static StoreReceipts Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace MyGame
