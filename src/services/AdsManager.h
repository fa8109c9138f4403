#pragma once
// The game's only door to advertising (a process-wide singleton on the persistent managers object).
// Init connects it to the profile's VideoAds door, so the layers below ask for videos without
// knowing this class. Rewarded videos are open to every player; interstitials only to players
// without ad removal or any purchase (IsSpamAds), and only when pacing allows.
//
// There is no ad network behind it yet: a local back end plays the part of the SDK. A rewarded
// request either "shows" a video for `localVideoSeconds` of real time and pays (the game is paused
// and muted meanwhile, as for a real full-screen ad), or finds no video ready and fails at once;
// `localVideo` chooses (tests, and the command line's --ads). It never has an interstitial ready.
// The SDK callbacks below are what a real network would call, in the same order.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "profile/AdLocation.h"
#include "profile/VideoAds.h"

namespace MyGame {

class LocalVideoScreen;

class AdsManager : public Singleton<AdsManager> {
public:
    enum class LocalVideo { Success, Fail };
    static inline LocalVideo localVideo = LocalVideo::Success;
    static inline float localVideoSeconds = 1;
    static inline const engine::SessionReset resets_{localVideo, localVideoSeconds};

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

    bool TryToShowInterstitial(std::string_view placement, VideoAds::Callback callbackSuccess,
                               VideoAds::Callback callbackFail);
    // onSuccess runs once when the video has paid; onFail when none is ready or it ends early.
    void ShowVideoReward(AdLocation loc, VideoAds::Callback successAction, VideoAds::Callback failAction);

    // Around a full-screen ad: the clock stops and music and sound are switched off, then restored.
    void PauseGame();
    void ResumeGame();

    // Rewarded-video callbacks of the ad network.
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdHiddenEvent();
    // A scene change forgets the current request, so a late reward pays nothing.
    void OnActiveSceneChanged();

    // Takes the remote pacing ("time_show_inter", "level_show_inter") once the remote configuration
    // has finished fetching; until then the built-in 30 s and level 3 apply.
    void Start() override;
    void OnDestroy() override;

private:
    bool RewardedReady() const { return localVideo == LocalVideo::Success; }
    engine::Routine PlayLocalVideo();
    engine::Routine TakeRemotePacing();

    bool initialised_ = false;
    bool localPlaying_ = false;
    engine::Ref<LocalVideoScreen> screen_;
};

}  // namespace MyGame
