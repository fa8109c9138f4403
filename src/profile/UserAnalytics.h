#pragma once
// What the profile reports to analytics: gold earned and spent for a placement, and the user
// properties that follow counter writes. The analytics manager sits in the services layer above the
// profile and connects itself here when it starts; until it does (and in tools and tests) each report
// is written to the log instead, so none goes unseen.
#include <functional>
#include <string_view>

#include "data/ItemID.h"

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
    // An ad event with its placement ("Interstitial_show", "PopupCard").
    using AdEventReport = std::function<void(std::string_view event, std::string_view placement)>;
    static inline AdEventReport onAdEvent;
    // "ad_impression": network name, ad unit id, ad format, revenue in USD.
    using AdImpressionReport = std::function<void(std::string_view source, std::string_view unit,
                                                  std::string_view format, double value)>;
    static inline AdImpressionReport onAdImpression;

    static void EarnVirtualCurrency(ItemID item, int amount, std::string_view placement);
    static void SpendVirtualCurrency(ItemID item, int amount, std::string_view placement);
    static void UserProperty(std::string_view name, std::string_view value);
    static void IapPurchased(ItemID pack);
    static void AdEvent(std::string_view event, std::string_view placement);
    static void AdImpression(std::string_view source, std::string_view unit, std::string_view format,
                             double value);
    // Tests and tools: back to logging.
    static void Disconnect();
};
