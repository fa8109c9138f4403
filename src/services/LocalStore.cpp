/*
 * Sells packs through a confirmation sheet and follows each payment as a stored receipt until its
 * rewards are granted. Requests arrive through the PaidStore hooks that Init installs; a sale then
 * passes from offer to paying to answered, timed by Update. A bought pack gets a receipt that is
 * saved before the buyer hears of it, and a pending one is settled later by the clock. Every
 * Update also passes owed receipts to BuyManager, and the granting and granted hooks write their
 * progress back. Init has to come first, as it loads the receipts and Update does nothing before
 * it.
 */
#include "services/LocalStore.h"

#include <algorithm>
#include <chrono>

#include "core/PopupDoor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/PersistentData.h"
#include "profile/BuyManager.h"
#include "services/LocalAdSettings.h"
#include "services/StoreReceiptFormat.h"

namespace MyGame {

namespace {
using State = StoreReceipt::State;

LocalStore* Live() { return LocalStore::HasInstance() ? LocalStore::Instance() : nullptr; }

// Whole seconds since the epoch, so that a settleAt stored in one run can be compared in a later
// one.
std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::DeviceClock::Now().time_since_epoch())
        .count();
}

const char* Name(PaidStore::Outcome outcome) {
    switch (outcome) {
        case PaidStore::Outcome::Purchased:
            return "purchased";
        case PaidStore::Outcome::Cancelled:
            return "cancelled";
        case PaidStore::Outcome::Failed:
            return "payment failed";
        case PaidStore::Outcome::Pending:
            break;
    }
    return "pending";
}
}  // namespace

// Each call installs the hooks again, while the settings and receipts are read on the first call
// only.
void LocalStore::Init() {
    // The hooks find the store each time: a request after it is gone is answered as by no store.
    PaidStore::priceText = [](ItemID pack) {
        LocalStore* store = Live();
        return store ? store->PriceText(pack) : std::string();
    };
    PaidStore::purchase = [](ItemID pack, std::vector<ItemValue> rewards, PaidStore::Answer answer) {
        if (LocalStore* store = Live()) return store->Purchase(pack, std::move(rewards), std::move(answer));
        if (answer) answer(PaidStore::Outcome::Failed, nullptr);
    };
    PaidStore::granting = [](const std::string& orderId, std::int64_t countBefore) {
        if (LocalStore* store = Live())
            if (StoreReceipt* r = store->Find(orderId)) {
                // State and count are saved together before the hook returns. If the game quits
                // during the grant, the next run finds the receipt still Granting, with the count
                // from before, and GrantOwed hands it in again.
                r->state = StoreReceipt::State::Granting;
                r->countBefore = countBefore;
                store->Save();
            }
    };
    PaidStore::granted = [](const std::string& orderId) {
        if (LocalStore* store = Live())
            if (StoreReceipt* r = store->Find(orderId)) {
                // Ends the receipt's way: GrantOwed passes over it from now on, and Restore starts
                // to consider it.
                r->state = StoreReceipt::State::Granted;
                store->Save();
            }
    };
    PaidStore::restore = [] {
        LocalStore* store = Live();
        // -1 tells that there is no store, as distinct from 0, a restore that found nothing.
        return store ? store->Restore() : -1;
    };
    PaidStore::sheetShown = [] {
        LocalStore* store = Live();
        return store && store->sheet() && store->sheet()->shown();
    };
    if (initialised_) return;
    initialised_ = true;
    std::string error;
    try {
        // The catalogue is read from the same file as the ad network's settings.
        settings =
            LocalStoreSettings::Read(engine::PersistentData::PathOf(LocalAdSettings::kFileName), &error);
    } catch (const std::exception& e) {
        error = e.what();  // no data folder (tools, tests): the catalogue's defaults serve
    }
    if (!error.empty()) engine::Log::Error(error);
    Load();
}

// Keeps the read report in report_, because Save consults it before it writes over the file.
// Without a readable file the list starts empty.
void LocalStore::Load() {
    report_ = {};
    std::optional<StoreReceipts> stored;
    try {
        stored = DataPersistent::ReadDataExist<StoreReceipts>(kPath, true, &report_);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LocalStore: ") + e.what());
    }
    data_ = stored ? std::move(*stored) : StoreReceipts();
    std::size_t owed = 0, pending = 0;
    for (const StoreReceipt& r : data_.receipts) {
        owed += r.Owed();
        pending += r.state == StoreReceipt::State::Pending;
    }
    engine::Log::Info("LocalStore: " + std::to_string(data_.receipts.size()) + " receipts, " +
                      std::to_string(pending) + " pending, " + std::to_string(owed) + " to grant");
}

// A refused or failed write is not passed on to the caller: the receipts in memory stay as they
// are and the store carries on with them.
void LocalStore::Save() {
    if (DataPersistent::RefuseSave(report_, refusalLogged_, "the store keeps its receipts in memory only"))
        return;
    try {
        DataPersistent::SaveData(kPath, &data_, true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LocalStore: ") + e.what());  // no data folder
    }
}

// The pointer leads into the receipts vector, so it must not be kept past the next NewReceipt,
// which may move the elements.
StoreReceipt* LocalStore::Find(const std::string& orderId) {
    const auto it = std::find_if(data_.receipts.begin(), data_.receipts.end(),
                                 [&orderId](const StoreReceipt& r) { return r.orderId == orderId; });
    return it != data_.receipts.end() ? &*it : nullptr;
}

std::string LocalStore::PriceText(ItemID pack) const {
    const LocalStoreSettings::Product* product = settings.Of(pack);
    return product ? product->price : std::string();
}

// One sale at a time. A request during another sale is answered Cancelled and leaves that sale
// untouched; a pack missing from the catalogue is answered Failed. Otherwise the answer is kept in
// sale_ and given once the player has decided.
void LocalStore::Purchase(ItemID pack, std::vector<ItemValue> rewards, PaidStore::Answer answer) {
    const LocalStoreSettings::Product* product = settings.Of(pack);
    if (sale_ || !product) {
        engine::Log::Warning(sale_ ? "LocalStore: a payment is already under way; " + ToString(pack) +
                                         " is not sold"
                                   : "LocalStore: the catalogue has no " + ToString(pack));
        if (answer) answer(sale_ ? PaidStore::Outcome::Cancelled : PaidStore::Outcome::Failed, nullptr);
        return;
    }
    sale_ = Sale{.pack = pack, .rewards = std::move(rewards), .answer = std::move(answer)};
    if (!sheet_)
        sheet_ = &StoreSheet::Create(
            gameObject(),
            [] {
                if (LocalStore* s = Live()) s->Buy();
            },
            [] {
                if (LocalStore* s = Live()) s->Cancel();
            },
            [] {
                if (LocalStore* s = Live()) s->Dismiss();
            });
    sheet_->ShowOffer("store.product." + ToString(pack), product->price);
    engine::Log::Info("LocalStore: confirm " + product->productId + " for " + product->price);
}

// Works only on a standing offer, so a second press cannot restart the payment. The product is
// sure to be found, since Purchase opened the sale only after looking it up.
void LocalStore::Buy() {
    if (!sale_ || sale_->paying || sale_->answered) return;
    sale_->paying = true;
    sale_->left = settings.Of(sale_->pack)->seconds;
    if (StoreSheet* sheet = sheet_.get()) sheet->ShowPaying();
    // With no paying time the sale is finished within the press instead of a frame later.
    if (sale_->left <= 0) Update();
}

// Possible only before paying begins; after that the payment runs to its outcome.
void LocalStore::Cancel() {
    if (!sale_ || sale_->paying || sale_->answered) return;
    Answer(PaidStore::Outcome::Cancelled, StoreSheet::kCancelled);
}

// Frees sale_, and until then Purchase turns new requests away. Both the sheet's button and the
// timer in Update end here.
void LocalStore::Dismiss() {
    if (!sale_ || !sale_->answered) return;
    sale_.reset();
    if (StoreSheet* sheet = sheet_.get()) sheet->Hide();
}

// Adds the receipt in memory only, so the caller has to save. The returned reference holds until
// the next receipt is added.
StoreReceipt& LocalStore::NewReceipt(const LocalStoreSettings::Product& product, StoreReceipt::State state) {
    StoreReceipt r;
    // The counter is part of the saved data and keeps two orders of the same second apart, as in
    // LS-1000-7 and LS-1000-8.
    r.orderId = "LS-" + std::to_string(UnixNow()) + "-" + std::to_string(data_.nextOrder++);
    r.productId = product.productId;
    r.pack = product.pack;
    r.state = state;
    // Copied from the sale, which is gone by the time a pending or interrupted receipt is granted.
    r.rewards = sale_ ? sale_->rewards : std::vector<ItemValue>();
    if (state == StoreReceipt::State::Pending) {
        // An absolute time, so waiting goes on while the game is closed: made at 1000 with 30
        // pendingSeconds, it settles at 1030.
        r.settleAt = UnixNow() + static_cast<std::int64_t>(product.pendingSeconds);
        r.settlesBought = product.settlesBought;
    }
    data_.receipts.push_back(std::move(r));
    return data_.receipts.back();
}

PaidStore::Receipt LocalStore::ForBroker(const StoreReceipt& r) {
    return {.orderId = r.orderId, .pack = r.pack, .rewards = r.rewards, .countBefore = r.countBefore};
}

// Needs an open sale. It moves the sale to its last stage, where left is reused as the time the
// outcome stays on the sheet before Update dismisses it.
void LocalStore::Answer(PaidStore::Outcome outcome, const char* shown, const StoreReceipt* receipt) {
    sale_->answered = true;
    sale_->paying = false;
    sale_->left = kOutcomeSeconds;
    if (StoreSheet* sheet = sheet_.get()) sheet->ShowOutcome(shown);
    engine::Log::Info("LocalStore: " + ToString(sale_->pack) + " " + Name(outcome));
    // Taken out of the sale before the call, so it is given once. The sale itself stays open until
    // Dismiss, so a Purchase made from inside the answer is turned away as Cancelled.
    PaidStore::Answer answer = std::move(sale_->answer);
    sale_->answer = nullptr;
    if (!answer) return;
    if (receipt) {
        const PaidStore::Receipt forBroker = ForBroker(*receipt);
        answer(outcome, &forBroker);
    } else {
        answer(outcome, nullptr);
    }
}

// Decides pending receipts whose time has come: one due at 1030 waits at 1029 and settles at 1030.
// One that completes becomes Purchased, which GrantOwed picks up in the same Update. The file is
// written once after the loop, however many have settled.
void LocalStore::Settle() {
    const std::int64_t now = UnixNow();
    bool changed = false;
    for (StoreReceipt& r : data_.receipts) {
        if (r.state != StoreReceipt::State::Pending || now < r.settleAt) continue;
        r.state = r.settlesBought ? StoreReceipt::State::Purchased : StoreReceipt::State::Failed;
        changed = true;
        engine::Log::Info("LocalStore: pending " + r.orderId + " (" + ToString(r.pack) + ") " +
                          (r.settlesBought ? "completed" : "failed"));
        PopupDoor::NoticeOf("store.title", r.settlesBought ? "store.pending_done" : "store.pending_failed");
    }
    if (changed) Save();
}

// Two passes over the list, so a Granting receipt at index 3 goes ahead of a Purchased one at
// index 0. A receipt whose rewards cannot be delivered yet keeps its state and is tried again at
// the next Update.
void LocalStore::GrantOwed() {
    // A grant a quit cut short first: its countBefore is only true of the profile until another
    // grant of the same pack moves the counter. By index: a grant saves the receipts.
    for (const State wanted : {StoreReceipt::State::Granting, StoreReceipt::State::Purchased})
        for (std::size_t i = 0; i < data_.receipts.size(); ++i) {
            const StoreReceipt& r = data_.receipts[i];
            // A receipt of a pack the catalogue does not sell (a file from elsewhere) grants nothing.
            if (r.state != wanted || !settings.Of(r.pack) || !BuyManager::CanDeliver(r.rewards)) continue;
            BuyManager::Instance().GrantReceipt(ForBroker(r));
        }
}

// Hands out again what was bought for good: only granted receipts of non-consumable packs count.
// Each pack is tried once, with the rewards of its first such receipt, so three receipts of one
// pack lead to one RestorePack call.
int LocalStore::Restore() {
    int restored = 0;
    std::vector<ItemID> tried;
    for (std::size_t i = 0; i < data_.receipts.size(); ++i) {
        // A copy, so it stays whole whatever happens to the list during RestorePack.
        const StoreReceipt r = data_.receipts[i];
        const LocalStoreSettings::Product* product = settings.Of(r.pack);
        if (r.state != StoreReceipt::State::Granted || !product ||
            product->kind != LocalStoreSettings::Kind::NonConsumable ||
            std::find(tried.begin(), tried.end(), r.pack) != tried.end())
            continue;
        // Noted before the result is known: a pack that restores nothing is not tried again with a
        // later receipt.
        tried.push_back(r.pack);
        restored += BuyManager::Instance().RestorePack(r.pack, r.rewards);
    }
    engine::Log::Info("LocalStore: restore purchases: " + std::to_string(restored) + " restored");
    return restored;
}

// The sale comes first, then settling, then granting, so a payment that completes in this frame
// can also be granted in it.
void LocalStore::Update() {
    if (!initialised_) return;
    if (sale_) {
        // One timer serves two stages: the paying time set by Buy and the display time set by
        // Answer. It also runs down while the offer stands, without effect, as neither flag is set
        // and Buy sets it afresh.
        sale_->left -= engine::Time::unscaledDeltaTime();
        if (sale_->left <= 0 && sale_->paying) {
            const LocalStoreSettings::Product& product = *settings.Of(sale_->pack);
            switch (product.outcome) {
                case LocalStoreSettings::Outcome::Buy: {
                    StoreReceipt& r = NewReceipt(product, StoreReceipt::State::Purchased);
                    Save();  // the payment is on disk before anything is granted
                    // The reference is still good here because Save adds no receipt. If the answer
                    // leaves the receipt ungranted, GrantOwed below takes it up.
                    Answer(PaidStore::Outcome::Purchased, StoreSheet::kPurchased, &r);
                    break;
                }
                case LocalStoreSettings::Outcome::Cancel:
                    Answer(PaidStore::Outcome::Cancelled, StoreSheet::kCancelled);
                    break;
                case LocalStoreSettings::Outcome::Fail:
                    Answer(PaidStore::Outcome::Failed, StoreSheet::kFailed);
                    break;
                case LocalStoreSettings::Outcome::Pending:
                    // No rewards are due yet, so the answer below carries no receipt; Settle
                    // decides later whether the payment went through.
                    NewReceipt(product, StoreReceipt::State::Pending);
                    Save();
                    Answer(PaidStore::Outcome::Pending, StoreSheet::kPending);
                    break;
            }
        } else if (sale_->left <= 0 && sale_->answered) {
            // Reached only in a later call than the one that answered, since Answer has just set a
            // new time and this is the other branch.
            Dismiss();
        }
    }
    Settle();
    GrantOwed();
}

// With the hooks empty, PaidStore no longer leads to this store; a later Init would install them
// again.
void LocalStore::OnDestroy() {
    PaidStore::priceText = nullptr;
    PaidStore::purchase = nullptr;
    PaidStore::granting = nullptr;
    PaidStore::granted = nullptr;
    PaidStore::restore = nullptr;
    PaidStore::sheetShown = nullptr;
}

}  // namespace MyGame
