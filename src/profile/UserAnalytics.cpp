#include "profile/UserAnalytics.h"

#include <string>

#include "engine/core/Log.h"

namespace {
void Currency(const UserAnalytics::CurrencyReport& report, std::string_view event, ItemID item, int amount,
              std::string_view placement) {
    if (report) {
        report(item, amount, placement);
        return;
    }
    engine::Log::Info("analytics not connected: " + std::string(event) + " item_id " + ToString(item) +
                      " value " + std::to_string(amount) + " placement " + std::string(placement));
}
}  // namespace

void UserAnalytics::EarnVirtualCurrency(ItemID item, int amount, std::string_view placement) {
    Currency(onEarnVirtualCurrency, "earn_virtual_currency", item, amount, placement);
}

void UserAnalytics::SpendVirtualCurrency(ItemID item, int amount, std::string_view placement) {
    Currency(onSpendVirtualCurrency, "spend_virtual_currency", item, amount, placement);
}

void UserAnalytics::UserProperty(std::string_view name, std::string_view value) {
    if (onUserProperty) {
        onUserProperty(name, value);
        return;
    }
    engine::Log::Info("analytics not connected: user property " + std::string(name) + " = " +
                      std::string(value));
}

void UserAnalytics::IapPurchased(ItemID pack) {
    if (onIapPurchased) return onIapPurchased(pack);
    engine::Log::Info("analytics not connected: iapPurchased " + ToString(pack));
}

void UserAnalytics::AdEvent(std::string_view event, std::string_view placement) {
    if (onAdEvent) return onAdEvent(event, placement);
    engine::Log::Info("analytics not connected: " + std::string(event) + " placement " +
                      std::string(placement));
}

void UserAnalytics::AdImpression(std::string_view source, std::string_view unit, std::string_view format,
                                 double value) {
    if (onAdImpression) return onAdImpression(source, unit, format, value);
    engine::Log::Info("analytics not connected: ad_impression ad_source " + std::string(source) +
                      " ad_unit_name " + std::string(unit) + " ad_format " + std::string(format) + " value " +
                      std::to_string(value) + " currency USD");
}

void UserAnalytics::Disconnect() {
    onAdEvent = nullptr;
    onAdImpression = nullptr;
    onIapPurchased = nullptr;
    onEarnVirtualCurrency = nullptr;
    onSpendVirtualCurrency = nullptr;
    onUserProperty = nullptr;
}
