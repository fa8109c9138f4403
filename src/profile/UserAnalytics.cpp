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

void UserAnalytics::AdImpression(std::string_view source, std::string_view unit, std::string_view format,
                                 double value) {
    if (onAdImpression) return onAdImpression(source, unit, format, value);
    engine::Log::Info("analytics not connected: ad_impression ad_source " + std::string(source) +
                      " ad_unit_name " + std::string(unit) + " ad_format " + std::string(format) + " value " +
                      std::to_string(value) + " currency USD");
}

void UserAnalytics::Event(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    if (onEvent) return onEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
    std::string line = "analytics not connected: " + std::string(name);
    for (const AnalyticsParam& p : params)
        line += " " + std::string(p.name) + " " +
                (p.isText   ? std::string(p.text)
                 : p.isReal ? std::to_string(p.real)
                            : std::to_string(p.number));
    engine::Log::Info(line);
}

void UserAnalytics::LevelStart(std::int32_t level) {
    Event("level_start", {AnalyticsParam::Int("level", level)});
}

void UserAnalytics::LevelEnd(bool win, std::int32_t level, std::int64_t seconds) {
    Event(win ? "level_win" : "level_lose",
          {AnalyticsParam::Int("level", level), AnalyticsParam::Int("time", seconds)});
}

void UserAnalytics::Disconnect() {
    onEvent = nullptr;
    onAdImpression = nullptr;
    onIapPurchased = nullptr;
    onEarnVirtualCurrency = nullptr;
    onSpendVirtualCurrency = nullptr;
    onUserProperty = nullptr;
}
