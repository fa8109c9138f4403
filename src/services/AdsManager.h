#pragma once
// The game's only door to advertising (a process-wide singleton on the persistent managers object).
// Init connects it to the profile's VideoAds door, so the layers below ask for videos without
// knowing this class. Rewarded videos are open to every player; interstitials only to players
// without ad removal or any purchase (IsSpamAds), and only when pacing allows.
//
// Behind it is our own ad network (LocalAdNetwork, on the same object, behaving as its settings
// file in the data folder says). The command line's --ads fail (localVideo) makes it fill no
// rewarded video. Loads are retried 3 s of game time after a failure, and the next ad of a format
// is loaded as soon as one closes or fails to show; the callbacks log the lines the ad flows are
// traced by ("[Video] OnRewardedAdDisplayedEvent", ...).
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "profile/AdLocation.h"
#include "profile/VideoAds.h"
#include "services/AdFormat.h"
#include "services/AppOpenAdManager.h"
#include "services/LocalAdNetwork.h"

namespace MyGame {

class AdsManager : public Singleton<AdsManager> {
public:
    enum class LocalVideo { Success, Fail };
    static inline LocalVideo localVideo = LocalVideo::Success;
    static inline const engine::SessionReset resets_{localVideo};
    // Seconds of game time before a failed load is tried again.
    static constexpr float kRetrySeconds = 3;

    std::string sdkKey, adsRVId, adsIntId, adsBannerId, adsAppOpenId;
    AppOpenAdManager appOpen;

    float interCooldown = 30;  // seconds of game time between the end of an ad and an interstitial
    int interFromLevel = 3;
    bool isInterShowing = false, isRewardShowing = false;
    float lastTimeShowAds = 0;  // game time of the last ad event
    bool resumeMusic = false, resumeSound = false;
    std::string adLocation;  // placement of the current interstitial
    VideoAds::Callback callbackInterSuccess, callbackInterFail;
    VideoAds::Callback OnRewardSuccess, OnRewardFail;
    AdLocation rewardedLoc = AdLocation::None;
    bool isRewardSuccess = false;
    bool isPause = false;
    bool bannerShown = false;

    // Connects the VideoAds door; called once by the start-up scene.
    void Init();
    bool initialised() const { return initialised_; }
    // True when the player has neither ad removal nor any purchase.
    static bool IsSpamAds();

    // A purchase took the ads away.
    void HideBanner();
    void ShowBanner();
    void LoadBanner();
    // After `delay` seconds of game time; at once for 0 or less.
    void LoadInterstitial(float delay);
    void LoadRewardedAd(float delay);
    LocalAdNetwork* network() { return network_.get(); }

    bool TryToShowInterstitial(std::string_view placement, VideoAds::Callback callbackSuccess,
                               VideoAds::Callback callbackFail);
    // onSuccess runs once when the video has paid; onFail when none is ready or it ends early.
    void ShowVideoReward(AdLocation loc, VideoAds::Callback successAction, VideoAds::Callback failAction);

    // Around a full-screen ad: the clock stops and music and sound are switched off, then restored.
    void PauseGame();
    void ResumeGame();

    // Callbacks of the ad network.
    void OnSdkInitialised();
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, AdError error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, AdError error);
    void OnInterstitialDisplayedEvent();
    void OnInterstitialHiddenEvent();
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, AdError error);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, AdError error);
    void OnBannerLoadFailedEvent(const std::string& adUnitId, AdError error);
    void OnAdRevenuePaidEvent(const LocalAdNetwork::AdInfo& info);
    // The app's pause state (AppFocusManager): coming back asks for an app-open ad.
    void OnAppPaused(bool isPaused);
    // A scene change forgets the current request, so a late reward pays nothing.
    void OnActiveSceneChanged();

    // Takes the remote pacing ("time_show_inter", "level_show_inter") once the remote configuration
    // has finished fetching; until then the built-in 30 s and level 3 apply.
    void Start() override;
    void OnDestroy() override;

private:
    void ConnectNetwork(LocalAdNetwork& network);
    void RunInterFail();
    void LoadAfter(float delay, AdFormat format);
    engine::Routine LoadLater(float delay, AdFormat format);
    const std::string& UnitOf(AdFormat format) const;
    engine::Routine TakeRemotePacing();

    bool initialised_ = false;
    engine::Ref<LocalAdNetwork> network_;
};

}  // namespace MyGame
