#include "profile/PaidStore.h"

#include "engine/core/Log.h"

std::string PaidStore::PriceText(ItemID pack) { return priceText ? priceText(pack) : std::string(); }

void PaidStore::Purchase(ItemID pack, std::vector<ItemValue> rewards, Answer answer) {
    if (purchase) return purchase(pack, std::move(rewards), std::move(answer));
    engine::Log::Info("No store: " + ToString(pack) + " cannot be bought");
    if (answer) answer(Outcome::Failed, nullptr);
}

void PaidStore::Granting(const std::string& orderId, std::int64_t countBefore) {
    if (granting) granting(orderId, countBefore);
}

void PaidStore::Granted(const std::string& orderId) {
    if (granted) granted(orderId);
}

int PaidStore::Restore() { return restore ? restore() : -1; }
