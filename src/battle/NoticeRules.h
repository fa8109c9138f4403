#pragma once
// When the battle screen marks its card, collection and shop buttons with a notice dot. The screen
// asks again whenever the hub announces a change (OnCardNotice, OnCollectionNotice, OnShopNotice).
#include <cstdint>

#include "profile/ShopManager.h"

class NoticeRules {
public:
    static constexpr std::int32_t kShopVideosPerDay = ShopManager::MaxAdsPerDay;
    static constexpr std::int32_t kShopFromLevel = 2;

    // A skill is still locked and the first locked one (in table order) is at most one level away.
    static bool CardNotice(std::int32_t level);
    // Some collection reward is unlocked and not yet claimed.
    static bool CollectionNotice();
    // From level 2, while shop videos are left today.
    static bool ShopNotice(std::int32_t level, std::int32_t videosToday);
    // Shop videos watched today (the daily reset done first).
    static std::int32_t ShopVideosToday();
};
