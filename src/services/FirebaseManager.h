#pragma once
// The game's analytics: a process-wide singleton on the persistent managers object. When it starts
// it checks its back end (the AnalyticsStore the program opened: the local log, and the collector
// when one is set), connects the UserAnalytics hooks of the layers below, and starts the remote
// configuration's one fetch. Every event and user property goes out with the names below, exactly;
// before the manager is initialised (no back end, or before it starts) they are dropped, as they
// would be by the service.
// Each sender also writes the developer's console lines for its event.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/Singleton.h"
#include "data/ItemID.h"
#include "engine/core/Routine.h"
#include "profile/AnalyticsParam.h"

class FirebaseRemote;

namespace MyGame {

class AnalyticsStore;

class FirebaseManager : public Singleton<FirebaseManager> {
public:
    struct EventName {
        static constexpr std::string_view rewarded_video_show = "rewarded_video_show";
        static constexpr std::string_view iapPurchased = "iapPurchased";
        static constexpr std::string_view earn_virtual_currency = "earn_virtual_currency";
        static constexpr std::string_view spend_virtual_currency = "spend_virtual_currency";
        static constexpr std::string_view winrate = "winrate";
        static constexpr std::string_view hero_profile = "hero_profile";
        static constexpr std::string_view tutorial_begin = "tutorial_begin";
        static constexpr std::string_view tutorial_complete = "tutorial_complete";
        static constexpr std::string_view Interstitial_show = "Interstitial_show";
        static constexpr std::string_view level_start = "level_start";
        static constexpr std::string_view level_win = "level_win";
        static constexpr std::string_view level_lose = "level_lose";
        static constexpr std::string_view level_reach = "level_reach";
        static constexpr std::string_view ad_impression = "ad_impression";
    };
    struct EventParameter {
        static constexpr std::string_view placement = "placement";
        static constexpr std::string_view level = "level";
        static constexpr std::string_view item_id = "item_id";
        static constexpr std::string_view dayLogin = "dayLogin";
        static constexpr std::string_view hero_id = "hero_id";
        static constexpr std::string_view value = "value";
        static constexpr std::string_view status = "status";
        static constexpr std::string_view game_mode = "dif";
        static constexpr std::string_view firstWinCount = "firstWinCount";
        static constexpr std::string_view time = "time";
        static constexpr std::string_view total_spent = "total_spent";
        static constexpr std::string_view total_earn = "total_earn";
        static constexpr std::string_view days_playing = "days_playing";
    };

    // The back end of this process (the program opens it before the first scene); none: analytics
    // reports itself unavailable and drops everything.
    static inline AnalyticsStore* store = nullptr;

    bool firebaseInitialized() const { return firebaseInitialized_; }
    static FirebaseRemote& remote();

    void Start() override;
    void InitializeFirebase();
    void OnDestroy() override;

    // Sent only once initialised; answers whether it was recorded.
    bool LogEvent(std::string_view name, std::span<const AnalyticsParam> params);
    bool LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
        return LogEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
    }
    // `location` is not used.
    void UserProperty(std::string_view name, std::string_view value, std::string_view location = {});

    void LevelStart(std::int32_t level);
    void LevelEnd(bool win, std::int32_t level, std::int64_t seconds);
    void RewardedVideoShow(std::string_view placement);
    void InterstitialShow(std::string_view placement);
    void EarnVirtualCurrency(ItemID item, std::int32_t value, std::string_view placement);
    void SpendVirtualCurrency(ItemID item, std::int32_t value, std::string_view placement);
    void IapPurchased(ItemID pack);
    void TutorialBegin();
    void TutorialComplete();
    void winrate(std::int32_t level, bool status, std::int32_t firstWinCount);
    // The same ad event, without values, for the install-attribution service (a line of its own
    // kind in the log and the batches).
    void Attribution(std::string_view name);
    // Ad revenue goes out whether or not the service has initialised: a paid impression is money.
    void AdImpression(std::string_view source, std::string_view unit, std::string_view format, double value);
    // The mediation layer's name in "ad_platform": our own ad network.
    static constexpr std::string_view kAdPlatform = "LocalAdNetwork";

private:
    engine::Routine CheckDependencies();

    bool firebaseInitialized_ = false;
};

}  // namespace MyGame
