// libFuzzer target for our store's receipts file ("LocalStoreReceipts"): the bytes are opened
// (checksum trailer) and decoded as the store's load does. Any bytes either fail with FormatError
// (the load then moves the file aside) or give receipts that save and load back the same. Never a
// crash, a hang or undefined behaviour under the sanitizers.
// With ML_FUZZ_SEED_DIR set, start-up first writes a seed: a sealed file of a granted and a
// pending receipt.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/nrbf/FormatError.h"
#include "profile/ChecksumTrailer.h"
#include "profile/DataPersistent.h"
#include "services/StoreReceiptFormat.h"

using MyGame::StoreReceipt;
using MyGame::StoreReceiptFormat;
using MyGame::StoreReceipts;

namespace {
bool Same(const StoreReceipt& a, const StoreReceipt& b) {
    return a.orderId == b.orderId && a.productId == b.productId && a.pack == b.pack && a.state == b.state &&
           a.settleAt == b.settleAt && a.settlesBought == b.settlesBought && a.countBefore == b.countBefore &&
           a.rewards == b.rewards;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    if (const char* dir = std::getenv("ML_FUZZ_SEED_DIR")) {
        StoreReceipts seed;
        seed.nextOrder = 3;
        seed.receipts.push_back({.orderId = "LS-1",
                                 .productId = "merge_legion.remove_ads",
                                 .pack = ItemID::pack_remove_ads,
                                 .state = StoreReceipt::State::Granted,
                                 .countBefore = 0,
                                 .rewards = {{ItemID::RemoveAds, 1}}});
        seed.receipts.push_back({.orderId = "LS-2",
                                 .productId = "merge_legion.hero_pack",
                                 .pack = ItemID::pack_buy_unit,
                                 .state = StoreReceipt::State::Pending,
                                 .settleAt = 1800000000,
                                 .rewards = {{ItemID::Danh_Gan_5, 1}}});
        std::vector<std::uint8_t> bytes = StoreReceiptFormat::Encode(seed);
        ChecksumTrailer::Seal(bytes);
        std::ofstream(std::string(dir) + "/receipts", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreReceipts receipts;
    try {
        receipts = DataPersistent::Decode<StoreReceipts>(std::span(data, size));
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    const StoreReceipts again = StoreReceiptFormat::Decode(StoreReceiptFormat::Encode(receipts));
    bool same = again.nextOrder == receipts.nextOrder && again.receipts.size() == receipts.receipts.size();
    for (std::size_t i = 0; same && i < receipts.receipts.size(); ++i)
        same = Same(receipts.receipts[i], again.receipts[i]);
    if (!same) {
        std::fprintf(stderr, "the receipts change when saved and loaded again\n");
        std::abort();
    }
    return 0;
}
