#pragma once
// A stand-in for our store in tests of the screens that sell packs: every payment is answered at
// once with `outcome`, as if the player had pressed BUY on the store's sheet, and a confirmed one
// comes with a fresh receipt for the broker to grant. Installed for the object's life.
#include <string>

#include "profile/PaidStore.h"

namespace test {

struct InstantStore {
    PaidStore::Outcome outcome = PaidStore::Outcome::Purchased;
    int purchases = 0, granted = 0;

    InstantStore() {
        PaidStore::priceText = [](ItemID) { return std::string("$0.99"); };
        PaidStore::purchase = [this](ItemID pack, std::vector<ItemValue> rewards, PaidStore::Answer answer) {
            ++purchases;
            if (outcome != PaidStore::Outcome::Purchased) return answer(outcome, nullptr);
            const PaidStore::Receipt receipt{
                .orderId = "test-" + std::to_string(purchases), .pack = pack, .rewards = std::move(rewards)};
            answer(outcome, &receipt);
        };
        PaidStore::granted = [this](const std::string&) { ++granted; };
    }
    ~InstantStore() {
        PaidStore::priceText = nullptr;
        PaidStore::purchase = nullptr;
        PaidStore::granted = nullptr;
    }
    InstantStore(const InstantStore&) = delete;
    InstantStore& operator=(const InstantStore&) = delete;
};

}  // namespace test
