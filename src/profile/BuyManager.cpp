#include "profile/BuyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/PopupDoor.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "engine/ui/Strings.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "profile/VideoAds.h"

BuyManager& BuyManager::Instance() {
    static BuyManager broker;
    return broker;
}

std::string BuyManager::ShortageText(ItemID item) {
    const std::string key = "item." + ToString(item);
    std::string name = engine::Strings::Has(key) ? engine::Strings::Get(key) : ToString(item);
    std::replace(name.begin(), name.end(), '_', ' ');
    return engine::Strings::Format(kShortText, {name});
}

std::int32_t BuyManager::Truncate(float amount) {
    if (std::isnan(amount)) return 0;
    const double t = std::trunc(static_cast<double>(amount));
    return static_cast<std::int32_t>(
        std::clamp(t, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void BuyManager::Buy(std::vector<ItemValueFloat> price, std::vector<ItemValue> rewards_, Done onDone,
                     AdLocation location_, ClaimDone onClaimDone) {
    // What a purchase pays and grants, and what its callbacks write, reach the file in one save.
    const User::SaveScope once;
    requires_ = std::move(price);
    rewards = std::move(rewards_);
    OnDone = std::move(onDone);
    location = location_;
    OnClaimDone = std::move(onClaimDone);
    const std::uint64_t purchase = ++purchase_;

    if (requires_.empty()) return Succeed();

    const auto has = [this](auto predicate) {
        return std::any_of(requires_.begin(), requires_.end(), predicate);
    };
    if (has([](const ItemValueFloat& e) { return e.item == ItemID::Ads; })) {
        // The only purchase that waits; a newer purchase meanwhile owns the broker's fields.
        VideoAds::ShowVideoReward(
            location,
            [this, purchase] {
                if (purchase == purchase_) Succeed();
            },
            [this, purchase] {
                if (purchase == purchase_) Fail(ItemID::Ads);
            });
        return;
    }

    const auto pack = std::find_if(requires_.begin(), requires_.end(),
                                   [](const ItemValueFloat& e) { return ItemType::IsIapPack(e.item); });
    if (pack != requires_.end()) return BuyPack(pack->item, purchase);

    const User& user = User::Instance();
    for (const ItemValueFloat& entry : requires_)
        if (entry.value > static_cast<float>(user[entry.item])) {
            engine::Log::Info("Not enough " + ToString(entry.item));
            return Fail(entry.item);
        }
    Succeed();
}

void BuyManager::BuyPack(ItemID pack, std::uint64_t purchase) {
    // Nothing is granted on the press: the store's sheet asks the player, and its answer may come
    // after the caller is gone (the store then grants through GrantReceipt all the same).
    PaidStore::Purchase(pack, rewards,
                        [this, purchase](PaidStore::Outcome outcome, const PaidStore::Receipt* receipt) {
                            const bool live = purchase == purchase_ && !requires_.empty();
                            if (outcome == PaidStore::Outcome::Purchased && receipt) {
                                GrantReceipt(*receipt, live);
                                return;
                            }
                            // The sheet has told the player; a pending payment is granted later.
                            if (live) Fail(ItemID::None, false);
                        });
}

void BuyManager::GrantPack(ItemID pack) {
    User& user = User::Instance();
    user.Add(pack, 1);
    user.Add(ItemID::IAP_Count, 1);
    VideoAds::HideBanner();
    UserAnalytics::IapPurchased(pack);
}

bool BuyManager::CanDeliver(const std::vector<ItemValue>& rewards) {
    return std::all_of(rewards.begin(), rewards.end(), [](const ItemValue& r) {
        const bool unit = ItemType::IsMeele(r.item) || ItemType::IsRange(r.item);
        return !unit || (units.canPlace && units.place && units.canPlace(r.item));
    });
}

void BuyManager::Deliver(const std::vector<ItemValue>& given, AdLocation at) {
    User& user = User::Instance();
    for (const ItemValue& r : given) {
        if (ItemType::IsMeele(r.item) || ItemType::IsRange(r.item)) {
            // One a count, while the board has room (a count never stands for more than it holds).
            for (std::int32_t i = 0; i < r.value && units.canPlace(r.item); ++i) units.place(r.item);
        } else {
            user.Add(r.item, r.value, at);
        }
    }
}

bool BuyManager::GrantReceipt(const PaidStore::Receipt& receipt, bool live) {
    User& user = User::Instance();
    if (receipt.countBefore >= 0 && user[receipt.pack] > receipt.countBefore) {
        // An earlier run saved this grant and stopped before telling the store.
        engine::Log::Info("Purchase " + receipt.orderId + " was granted already");
        PaidStore::Granted(receipt.orderId);
        if (live) {
            rewards.clear();
            Succeed();
        }
        return true;
    }
    if (!CanDeliver(receipt.rewards)) {
        engine::Log::Info("Purchase " + receipt.orderId + " waits: its rewards cannot be given now");
        if (live) Fail(ItemID::None, false);
        return false;
    }
    PaidStore::Granting(receipt.orderId, user[receipt.pack]);
    {
        // The pack, its rewards and what the caller writes reach the file in one save.
        const User::SaveScope once;
        GrantPack(receipt.pack);
        Deliver(receipt.rewards, live ? location : AdLocation::None);
        if (live) {
            rewards.clear();  // given above
            Succeed();
        }
    }
    user.Flush();  // on disk before the store forgets the payment
    PaidStore::Granted(receipt.orderId);
    engine::Log::Info("Purchase " + receipt.orderId + " granted: " + ToString(receipt.pack));
    return true;
}

bool BuyManager::RestorePack(ItemID pack, const std::vector<ItemValue>& given) {
    User& user = User::Instance();
    if (user[pack] > 0 || !CanDeliver(given)) return false;
    {
        const User::SaveScope once;
        user.Add(pack, 1);
        user.Add(ItemID::IAP_Count, 1);
        Deliver(given, AdLocation::None);
        VideoAds::HideBanner();
    }
    engine::Log::Info("Restored " + ToString(pack));
    return true;
}

void BuyManager::ApplyPayment() {
    User& user = User::Instance();
    for (const ItemValueFloat& entry : requires_)
        user.Add(entry.item, -std::int64_t{Truncate(entry.value)}, location);
    for (auto it = rewards.begin(); it != rewards.end();) {
        if (std::find(NoShowClaimItems.begin(), NoShowClaimItems.end(), it->item) == NoShowClaimItems.end()) {
            ++it;
            continue;
        }
        user.Add(it->item, it->value, location);
        it = rewards.erase(it);
    }
    ClaimDone claimed = std::move(OnClaimDone);
    OnClaimDone = nullptr;
    if (claimed) claimed();
}

void BuyManager::Succeed() {
    const User::SaveScope once;  // also when a video's answer ends the purchase
    ApplyPayment();
    requires_.clear();
    rewards.clear();
    // Taken first: the callback may start the next purchase.
    Done done = std::move(OnDone);
    OnDone = nullptr;
    if (done) done(true);
}

void BuyManager::Fail(ItemID shortItem, bool notice) {
    if (notice && shortItem != ItemID::Ads)
        PopupDoor::Notice(engine::Strings::Get(kShortTitle), ShortageText(shortItem));
    OnClaimDone = nullptr;
    requires_.clear();
    rewards.clear();
    Done done = std::move(OnDone);
    OnDone = nullptr;
    if (done) done(false);
}
