#include "data/UpgradeRequire.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

UpgradeRequire::UpgradeRequire()
    : requires_{{ItemID::Gold, 0}, {ItemID::Evolve, 0}, {ItemID::PlayingLevel, -1}, {ItemID::Ads, 0}} {}

UpgradeRequire::UpgradeRequire(ItemID heroID, std::int32_t level) : UpgradeRequire() {
    this->heroID = heroID;
    this->level = level;
}

std::int32_t UpgradeRequire::operator[](ItemID id) const {
    for (const Amount& amount : requires_)
        if (amount.first == id) return amount.second;
    throw std::out_of_range("UpgradeRequire has no key " + ToString(id));
}

bool UpgradeRequire::Has(ItemID id) const {
    return std::any_of(requires_.begin(), requires_.end(), [id](const Amount& a) { return a.first == id; });
}

void UpgradeRequire::Set(ItemID id, std::int32_t value) {
    for (Amount& amount : requires_) {
        if (amount.first == id) {
            amount.second = value;
            return;
        }
    }
    requires_.emplace_back(id, value);
}

bool UpgradeRequire::Add(ItemID id, std::int32_t value) {
    for (Amount& amount : requires_) {
        if (amount.first != id) continue;
        const std::int64_t sum = std::int64_t{amount.second} + value;
        amount.second = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        return true;
    }
    return false;
}

bool UpgradeRequire::IsEnough(const Counter& counter) const {
    return std::all_of(requires_.begin(), requires_.end(),
                       [&counter](const Amount& amount) { return counter(amount.first) >= amount.second; });
}
