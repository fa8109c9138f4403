#include "services/AdsManager.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "profile/User.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemote.h"
#include "services/LocalVideoScreen.h"
#include "ui/PopupManager.h"

namespace MyGame {

namespace {
AdsManager* Live() { return AdsManager::HasInstance() ? AdsManager::Instance() : nullptr; }

bool AnyPausingPopup() {
    if (!Korvel::Core::PopupManager::HasInstance()) return false;
    const auto opening = Korvel::Core::PopupManager::Instance()->GetOpeningPopups();
    return std::any_of(opening.begin(), opening.end(),
                       [](const Korvel::Core::Popup* p) { return p->isPause; });
}
}  // namespace

void AdsManager::Init() {
    // The hooks find the manager each time: a request after it is gone fails like one with no video.
    VideoAds::showVideoReward = [](AdLocation loc, VideoAds::Callback onSuccess, VideoAds::Callback onFail) {
        if (AdsManager* ads = Live())
            return ads->ShowVideoReward(loc, std::move(onSuccess), std::move(onFail));
        if (onFail) onFail();
    };
    VideoAds::hideBanner = [] {
        if (AdsManager* ads = Live()) ads->HideBanner();
    };
    VideoAds::tryToShowInterstitial = [](std::string_view placement, VideoAds::Callback onSuccess,
                                         VideoAds::Callback onFail) {
        if (AdsManager* ads = Live())
            return ads->TryToShowInterstitial(placement, std::move(onSuccess), std::move(onFail));
        if (onFail) onFail();
        return false;
    };
    static bool sceneHooked = false;
    if (!sceneHooked) {
        sceneHooked = true;
        auto previous = engine::SceneManager::sceneLoaded;
        engine::SceneManager::sceneLoaded = [previous](engine::Scene& scene) {
            if (previous) previous(scene);
            if (AdsManager* ads = Live()) ads->OnActiveSceneChanged();
        };
    }
    initialised_ = true;
}

void AdsManager::Start() { StartCoroutine(TakeRemotePacing()); }

engine::Routine AdsManager::TakeRemotePacing() {
    const FirebaseRemote& remote = FirebaseRemote::Main();
    co_await engine::Wait::Until([&remote] { return remote.FetchDone.load(); });
    interCooldown = remote.GetTimeShowInter();
    interFromLevel = remote.GetInterFromLevel();
}

void AdsManager::OnDestroy() {
    if (!initialised_) return;
    VideoAds::showVideoReward = nullptr;
    VideoAds::tryToShowInterstitial = nullptr;
    VideoAds::hideBanner = nullptr;
}

bool AdsManager::IsSpamAds() {
    const User& user = User::Instance();
    return user[ItemID::RemoveAds] <= 0 && user[ItemID::IAP_Count] <= 0;
}

void AdsManager::HideBanner() {
    // The local back end shows no banner; a network's banner view is hidden here.
    bannerShown = false;
    engine::Log::Info("HideBanner");
}

bool AdsManager::TryToShowInterstitial(std::string_view placement, VideoAds::Callback callbackSuccess,
                                       VideoAds::Callback callbackFail) {
    adLocation = placement;
    if (IsSpamAds() && User::Instance()[ItemID::PlayingLevel] >= interFromLevel) {
        isInterShowing = false;
        callbackInterSuccess = nullptr;
        callbackInterFail = nullptr;
        // The local back end never has an interstitial ready; a network would show one here when
        // interCooldown has passed since lastTimeShowAds.
    }
    if (callbackFail) callbackFail();
    return false;
}

void AdsManager::ShowVideoReward(AdLocation loc, VideoAds::Callback successAction,
                                 VideoAds::Callback failAction) {
    isRewardSuccess = false;
    isRewardShowing = false;
    OnRewardSuccess = std::move(successAction);
    OnRewardFail = std::move(failAction);
    rewardedLoc = loc;
    if (!RewardedReady()) {
        engine::Log::Info("No video ready for " + std::string(ToString(loc)));
        if (OnRewardFail) OnRewardFail();
        return;
    }
    isRewardShowing = true;
    // A request while the local video plays (the screen is still pressable) only replaces the
    // callbacks, as a network does.
    if (!localPlaying_) StartCoroutine(PlayLocalVideo());
}

engine::Routine AdsManager::PlayLocalVideo() {
    engine::Ref<AdsManager> self(this);
    localPlaying_ = true;
    if (!screen_) screen_ = &LocalVideoScreen::Create(gameObject());
    screen_->Show(localVideoSeconds);
    OnRewardedAdDisplayedEvent();
    co_await engine::Wait::RealSeconds(localVideoSeconds);  // the clock is stopped while it plays
    if (!self.get()) co_return;
    localPlaying_ = false;
    if (LocalVideoScreen* screen = screen_.get()) screen->Hide();
    OnRewardedAdReceivedRewardEvent();
    OnRewardedAdHiddenEvent();
}

void AdsManager::OnRewardedAdDisplayedEvent() {
    engine::Log::Info("[Video] OnRewardedAdDisplayedEvent");
    lastTimeShowAds = engine::Time::time();
    isRewardShowing = true;
    PauseGame();
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
    engine::Log::Info("[Video] OnRewardedAdReceivedRewardEvent");
    engine::Log::Info("rewarded_video_show " + std::string(ToString(rewardedLoc)));
    if (FirebaseManager* analytics = FirebaseManager::Instance())
        analytics->RewardedVideoShow(ToString(rewardedLoc));
    isRewardSuccess = true;
    SoundManager::Play("Rewarded");
    // Cleared before it runs: a success callback that asks for another video keeps the new one.
    VideoAds::Callback success = std::move(OnRewardSuccess);
    OnRewardSuccess = nullptr;
    if (success) success();
    rewardedLoc = AdLocation::None;
    lastTimeShowAds = engine::Time::time();
    isRewardShowing = false;
    ResumeGame();
}

void AdsManager::OnRewardedAdHiddenEvent() {
    engine::Log::Info("[Video] OnRewardedAdDismissedEvent");
    lastTimeShowAds = engine::Time::time();
    isRewardShowing = false;
    if (!isRewardSuccess && OnRewardFail) OnRewardFail();
    ResumeGame();
}

void AdsManager::OnActiveSceneChanged() {
    OnRewardSuccess = nullptr;
    OnRewardFail = nullptr;
    rewardedLoc = AdLocation::None;
}

void AdsManager::PauseGame() {
    if (isPause) return;
    isPause = true;
    User& user = User::Instance();
    resumeMusic = user.EnableMusic();
    resumeSound = user.EnableSound();
    engine::Time::timeScale = 0;
    user.SetEnableMusic(false);
    user.SetEnableSound(false);
}

void AdsManager::ResumeGame() {
    if (!isPause) return;
    isPause = false;
    // A popup that pauses the game keeps the clock stopped.
    engine::Time::timeScale = AnyPausingPopup() ? 0.f : 1.f;
    User& user = User::Instance();
    user.SetEnableMusic(resumeMusic);
    user.SetEnableSound(resumeSound);
}

}  // namespace MyGame
