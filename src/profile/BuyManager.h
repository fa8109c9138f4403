#pragma once
// The purchase broker, for the whole process: the one way a screen pays for something. A screen
// hands it a price, a completion callback and the placement the purchase belongs to; the broker
// decides how the price is paid and reports the outcome:
//
//     BuyManager::Instance().Buy({{ItemID::Gold, 2200}}, {}, [](bool ok) { if (ok) LevelUp(); },
//                                AdLocation::GoldUpLevelHero);
//
// - nothing to pay: success at once;
// - any `Ads` entry: the whole price is one rewarded video; a video not watched to its reward fails
//   without a message;
// - a pack (`pack_remove_ads`, `pack_buy_unit`, gold packs): the store (PaidStore) asks the player
//   to confirm the payment on its own sheet, and the pack is granted only once the store confirms
//   it: the pack's counter and IAP_Count rise by one, the banner goes, analytics hears
//   "iapPurchased", and the rewards handed in with the pack are granted by the broker itself (gold
//   and other counters into the profile, a unit onto the board through `units`). A cancelled or
//   failed payment, or one left pending, reports failure at once; a pending one that completes
//   later is granted then, even in a later run, with no caller to tell;
// - otherwise the balances: every entry is tested before any is deducted, so a purchase is paid
//   whole or not at all; the first short item is named in the notice "注意" /
//   "Insufficient  <item> !" (in the player's language).
//
// A success deducts every entry (amounts truncated toward zero) through the counter store with the
// placement, grants the broker's own rewards (RemoveAds), runs OnClaimDone and then OnDone(true).
// The broker holds one purchase at a time: a purchase started while a video is still owed replaces
// it, and the earlier video's late answer is ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/ItemID.h"
#include "data/ItemValue.h"
#include "data/ItemValueFloat.h"
#include "profile/AdLocation.h"
#include "profile/PaidStore.h"

class BuyManager {
public:
    using Done = std::function<void(bool)>;
    using ClaimDone = std::function<void()>;

    // The shortage notice's title and text, by their string-table keys.
    static constexpr const char* kShortTitle = "notice.attention";
    static constexpr const char* kShortText = "notice.insufficient";
    static inline const std::vector<ItemID> NoShowClaimItems{ItemID::RemoveAds};

    // The purchase under way (`requires` is a keyword of the language, hence the underscore).
    std::vector<ItemValueFloat> requires_;
    std::vector<ItemValue> rewards;
    Done OnDone;
    ClaimDone OnClaimDone;
    AdLocation location = AdLocation::None;

    // How a unit bought with a pack reaches the board; the battle screen fills it while it can take
    // one. Without it, or while it cannot take the unit, a confirmed pack waits with the store.
    struct UnitDelivery {
        std::function<bool(ItemID)> canPlace;
        std::function<void(ItemID)> place;
    };
    static inline UnitDelivery units;

    static BuyManager& Instance();

    void Buy(std::vector<ItemValueFloat> price, std::vector<ItemValue> rewards, Done onDone,
             AdLocation location, ClaimDone onClaimDone = {});

    // The shortage notice's text: "Insufficient  " + the item's name + " !" in English, the item
    // named by the string table ("item.Gold") or else by its ItemID name with blanks for "_".
    static std::string ShortageText(ItemID item);
    // An amount as it is deducted: truncated toward zero, within the counters' range (0 for NaN).
    static std::int32_t Truncate(float amount);

    // A payment the store has confirmed: grants it exactly once and answers whether it is granted
    // (false: it cannot be delivered now, and stays with the store). The store is told Granting
    // before the profile changes and Granted once the grant is saved, so a grant cut short by a
    // quit is either finished or found done at the next start (the pack's counter has passed
    // countBefore). `live` grants the broker's purchase under way and reports it to its caller.
    bool GrantReceipt(const PaidStore::Receipt& receipt, bool live = false);
    // Whether the rewards can be granted now (a unit needs room on the board).
    static bool CanDeliver(const std::vector<ItemValue>& rewards);
    // A pack the store's receipts hold and the profile has lost: granted again, without a second
    // report of the payment. False when the profile still holds it.
    bool RestorePack(ItemID pack, const std::vector<ItemValue>& rewards);

private:
    void Succeed();
    void Fail(ItemID shortItem, bool notice = true);
    void GrantPack(ItemID pack);
    void Deliver(const std::vector<ItemValue>& rewards, AdLocation at);
    void BuyPack(ItemID pack, std::uint64_t purchase);
    void ApplyPayment();

    std::uint64_t purchase_ = 0;  // counts purchases, so a late video answer finds its own
};
