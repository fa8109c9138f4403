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
// - a pack (`pack_remove_ads`, `pack_buy_unit`, gold packs): the press of the buy button is the
//   player's confirmation; the pack's counter and IAP_Count rise by one, the banner goes and
//   analytics hears "iapPurchased";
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

    static BuyManager& Instance();

    void Buy(std::vector<ItemValueFloat> price, std::vector<ItemValue> rewards, Done onDone,
             AdLocation location, ClaimDone onClaimDone = {});

    // The shortage notice's text: "Insufficient  " + the item's name + " !" in English, the item
    // named by the string table ("item.Gold") or else by its ItemID name with blanks for "_".
    static std::string ShortageText(ItemID item);
    // An amount as it is deducted: truncated toward zero, within the counters' range (0 for NaN).
    static std::int32_t Truncate(float amount);

private:
    void Succeed();
    void Fail(ItemID shortItem);
    void GrantPack(ItemID pack);
    void ApplyPayment();

    std::uint64_t purchase_ = 0;  // counts purchases, so a late video answer finds its own
};
