#pragma once
// Our own store, standing where a platform's payment service would (a component on the persistent
// managers object, beside the ad network). It sells the catalogue of LocalStoreSettings (product
// id, price text, kind), read from "LocalAdNetwork.json" in the data folder, and keeps every
// payment as a receipt in its own file, "LocalStoreReceipts", saved atomically and sealed like the
// profile (a damaged file is moved aside and its backup tried; failing both, the store starts with
// no receipts and nothing else is touched).
//
// Init connects the PaidStore door. A purchase shows the StoreSheet; BUY takes the product's
// configured outcome after its delay: bought (a receipt, handed to the broker to grant), cancelled,
// failed, or pending (a receipt that settles by the device's clock, in this run or a later one).
// Every frame, receipts the broker still owes are granted as soon as their rewards can be given
// (a unit needs the battle screen), so a grant cut short by a quit is finished at the next start.
//
//     store.Init();
//     PaidStore::PriceText(ItemID::pack_gold_1);   // "$1.99"
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "profile/DataPersistent.h"
#include "profile/PaidStore.h"
#include "services/LocalStoreSettings.h"
#include "services/StoreReceipt.h"
#include "services/StoreSheet.h"

namespace MyGame {

class LocalStore : public Singleton<LocalStore> {
public:
    static constexpr const char* kPath = "LocalStoreReceipts";
    // Real seconds an outcome stays on the sheet before it closes by itself.
    static constexpr float kOutcomeSeconds = 1.6f;

    LocalStoreSettings settings;

    // Reads the settings and the receipts, and connects the PaidStore door; again does nothing.
    void Init();
    bool initialised() const { return initialised_; }

    std::string PriceText(ItemID pack) const;
    void Purchase(ItemID pack, std::vector<ItemValue> rewards, PaidStore::Answer answer);
    // The player's choices on the sheet.
    void Buy();
    void Cancel();
    void Dismiss();
    int Restore();

    const std::vector<StoreReceipt>& receipts() const { return data_.receipts; }
    const DataPersistent::ReadReport& readReport() const { return report_; }
    StoreSheet* sheet() const { return sheet_.get(); }

    void Update() override;
    void OnDestroy() override;

private:
    struct Sale {
        ItemID pack = ItemID::None;
        std::vector<ItemValue> rewards;
        PaidStore::Answer answer;
        bool paying = false;
        float left = 0;  // real seconds until the payment's outcome, then until the sheet closes
        bool answered = false;
    };

    void Load();
    void Save();
    StoreReceipt* Find(const std::string& orderId);
    StoreReceipt& NewReceipt(const LocalStoreSettings::Product& product, StoreReceipt::State state);
    void Settle();
    void GrantOwed();
    void Answer(PaidStore::Outcome outcome, const char* shown, const StoreReceipt* receipt = nullptr);
    static PaidStore::Receipt ForBroker(const StoreReceipt& r);

    bool initialised_ = false;
    StoreReceipts data_;
    DataPersistent::ReadReport report_;
    bool refusalLogged_ = false;
    std::optional<Sale> sale_;
    engine::Ref<StoreSheet> sheet_;
};

}  // namespace MyGame
