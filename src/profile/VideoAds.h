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
//
// Waiting() says a rewarded video was asked for and has not answered yet: the video is on screen,
// and the back key belongs to it (a popup must not close under a video that is paying for it).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/SessionReset.h"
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
    // The last video asked for has not answered yet (an ad that replaces an earlier request's
    // callbacks answers for both).
    static bool Waiting() { return waiting_; }
    // True when an interstitial was asked to show; otherwise callbackFail (if any) has run.
    static bool TryToShowInterstitial(std::string_view placement, Callback callbackSuccess = {},
                                      Callback callbackFail = {});
    // A purchase took the ads away: the banner goes at once.
    static void HideBanner();
    // A full-screen ad holds the game paused (the ad manager says so): a popup that shows or
    // hides meanwhile leaves the clock stopped, and the ad's close sets it.
    static bool PausedForAd() { return pausedForAd_; }
    static void SetPausedForAd(bool paused) { pausedForAd_ = paused; }
    // The room the banner takes at the bottom of the screen, in the interface's 540 x 960
    // reference units; 0 while no banner shows. The battle screen lays its buttons out above it.
    static float BannerHeight() { return bannerHeight_; }
    static void SetBannerHeight(float height) { bannerHeight_ = height; }

private:
    static inline bool waiting_ = false;  // a new session has no video on screen
    static inline bool pausedForAd_ = false;
    static inline float bannerHeight_ = 0;
    static inline const engine::SessionReset resets_{waiting_, pausedForAd_, bannerHeight_};
    static inline std::uint64_t lastRequest_ = 0;
};
