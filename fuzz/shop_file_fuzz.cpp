// libFuzzer target for the step from a stored shop file ("ShopManagerPath") to the shop the game
// runs: the bytes are opened (checksum trailer), decoded and repaired as a load does. Any bytes
// either fail with FormatError (the load then moves the file aside) or give a state whose count of
// videos lies within 0 to five, which holds every pack of the table and which writes and reads back
// the same. Never a crash, a hang or undefined behaviour under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "engine/nrbf/FormatError.h"
#include "profile/DataPersistent.h"
#include "profile/UserShopData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UserShopData shop;
    try {
        shop = DataPersistent::Decode<UserShopData>(std::span(data, size));
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    if (shop.adsWatchToday < 0 || shop.adsWatchToday > UserShopData::MaxAdsPerDay) {
        std::fprintf(stderr, "a repaired count of %d videos\n", shop.adsWatchToday);
        std::abort();
    }
    for (const ShopItemEntry& entry : UserShopData::listShopItems()) {
        bool found = false;
        for (const UserShopItem& item : shop.listUserShopItem) found = found || item.id == entry.id;
        if (!found) std::abort();
    }
    const UserShopData again = UserShopDataFormat::Decode(UserShopDataFormat::Encode(shop));
    if (again.adsWatchToday != shop.adsWatchToday ||
        again.listUserShopItem.size() != shop.listUserShopItem.size())
        std::abort();
    for (std::size_t i = 0; i < shop.listUserShopItem.size(); ++i)
        if (again.listUserShopItem[i].id != shop.listUserShopItem[i].id) std::abort();
    return 0;
}
