#pragma once
// How the layers below the services ask for ads. The ad manager (MyGame::AdsManager, above them)
// fills the hooks in its Init; until then no video is ever ready, so every request fails at once
// (the caller shows its notice) and no interstitial shows.
//
//     VideoAds::ShowVideoReward(AdLocation::BuyMeele, [] { /* pay */ }, [] { /* notice */ });
//
// onSuccess runs once when a video has earned its reward; onFail when none is ready, it fails to
// show, or the player closes it early. Either may run later, from the frame loop, after the caller's
// object is gone: callbacks check what they captured.
#include <functional>
#include <string_view>

#include "profile/AdLocation.h"

class VideoAds {
public:
    using Callback = std::function<void()>;
    using RewardShower = std::function<void(AdLocation, Callback onSuccess, Callback onFail)>;
    using InterstitialShower = std::function<bool(std::string_view placement, Callback, Callback)>;

    static inline RewardShower showVideoReward;
    static inline InterstitialShower tryToShowInterstitial;
    static inline std::function<void()> hideBanner;

    static void ShowVideoReward(AdLocation location, Callback onSuccess, Callback onFail);
    // True when an interstitial was asked to show; otherwise callbackFail (if any) has run.
    static bool TryToShowInterstitial(std::string_view placement, Callback callbackSuccess = {},
                                      Callback callbackFail = {});
    // A purchase took the ads away: the banner goes at once.
    static void HideBanner();
};
