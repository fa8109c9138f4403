#pragma once
// What the layers below the services report to analytics: gold earned and spent for a placement,
// the user properties that follow counter writes, granted packs, and the battle's own events
// (level start, win and loss). The analytics manager sits in the services layer above and connects
// itself here when it starts; until it does (and in tools and tests) each report is written to the
// log instead, so none goes unseen.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "data/ItemID.h"
#include "profile/AnalyticsParam.h"

class UserAnalytics {
public:
    // item, amount, placement name ("BuyHero").
    using CurrencyReport = std::function<void(ItemID, int, std::string_view)>;
    // property name ("days_playing"), value as decimal text.
    using PropertyReport = std::function<void(std::string_view, std::string_view)>;

    static inline CurrencyReport onEarnVirtualCurrency;
    static inline CurrencyReport onSpendVirtualCurrency;
    static inline PropertyReport onUserProperty;
    // A pack granted by the purchase broker ("iapPurchased" with the pack's name).
    static inline std::function<void(ItemID)> onIapPurchased;
    // Any other event by name with its parameters in the order sent.
    using EventReport = std::function<void(std::string_view, std::span<const AnalyticsParam>)>;
    static inline EventReport onEvent;
    // "ad_impression": network name, ad unit id, ad format, revenue in USD (a double, which the
    // named events' parameters do not carry).
    using AdImpressionReport = std::function<void(std::string_view source, std::string_view unit,
                                                  std::string_view format, double value)>;
    static inline AdImpressionReport onAdImpression;

    static void EarnVirtualCurrency(ItemID item, int amount, std::string_view placement);
    static void SpendVirtualCurrency(ItemID item, int amount, std::string_view placement);
    static void UserProperty(std::string_view name, std::string_view value);
    static void IapPurchased(ItemID pack);
    static void Event(std::string_view name, std::initializer_list<AnalyticsParam> params);
    // The battle's events: "level_start" (level), "level_win" and "level_lose" (level, whole
    // seconds since the battle started).
    static void LevelStart(std::int32_t level);
    static void LevelEnd(bool win, std::int32_t level, std::int64_t seconds);
    static void AdImpression(std::string_view source, std::string_view unit, std::string_view format,
                             double value);
    // Tests and tools: back to logging.
    static void Disconnect();
};
