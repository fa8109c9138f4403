#include "services/AdsManager.h"

#include "services/AdBannerView.h"

#include <algorithm>

#include "core/AppFocusManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemote.h"
#include "ui/PopupManager.h"

namespace MyGame {

namespace {
AdsManager* Live() { return AdsManager::HasInstance() ? AdsManager::Instance() : nullptr; }

// The two lines a failed ad callback leaves: its name, and the error with the unit and the code.
void LogAdError(std::string_view event, std::string_view error, const std::string& adUnitId,
                std::string code) {
    engine::Log::Info(std::string(event));
    engine::Log::Error(std::string(error) + " adUnitId = " + adUnitId + "; errorCode = " + code);
}

std::string Code(AdError error) { return std::to_string(static_cast<int>(error)); }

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
    if (initialised_) return;
    initialised_ = true;

    // The network's settings: the key and units come from them, as a real network's come from the build.
    LocalAdNetwork& network = gameObject().AddComponent<LocalAdNetwork>();
    network_ = &network;
    std::string error;
    try {
        network.settings =
            LocalAdSettings::Read(engine::PersistentData::PathOf(LocalAdSettings::kFileName), &error);
    } catch (const std::exception& e) {
        error = e.what();  // no data folder (tools, tests): the defaults serve
    }
    if (!error.empty()) engine::Log::Error(error);
    if (localVideo == LocalVideo::Fail) network.settings.Of(AdFormat::Rewarded).fillRate = 0;
    sdkKey = network.settings.sdkKey;
    adsRVId = network.settings.Unit(AdFormat::Rewarded);
    adsIntId = network.settings.Unit(AdFormat::Interstitial);
    adsBannerId = network.settings.Unit(AdFormat::Banner);
    adsAppOpenId = network.settings.Unit(AdFormat::AppOpen);
    AppFocusManager::AppPaused().Remove(this, &AdsManager::OnAppPaused);
    AppFocusManager::AppPaused().Add(this, &AdsManager::OnAppPaused);
    ConnectNetwork(network);
    network.SetSdkKey(sdkKey);
    network.SetUserId(engine::PersistentData::Folder().empty()
                          ? "local-device"
                          : engine::PersistentData::Folder().filename().string());
    network.Initialize([this] { OnSdkInitialised(); });
}

void AdsManager::ConnectNetwork(LocalAdNetwork& network) {
    LocalAdNetwork::Callbacks& video = network.On(AdFormat::Rewarded);
    video.displayed.Add([this](const LocalAdNetwork::AdInfo&) { OnRewardedAdDisplayedEvent(); });
    video.clicked.Add([this](const LocalAdNetwork::AdInfo&) { OnRewardedAdClickedEvent(); });
    video.rewardReceived.Add([this](const LocalAdNetwork::AdInfo&) { OnRewardedAdReceivedRewardEvent(); });
    video.hidden.Add([this](const LocalAdNetwork::AdInfo&) { OnRewardedAdHiddenEvent(); });
    video.loadFailed.Add(
        [this](const std::string& unit, AdError e) { OnRewardedAdLoadFailedEvent(unit, e); });
    video.displayFailed.Add(
        [this](const std::string& unit, AdError e) { OnRewardedAdFailedToDisplayEvent(unit, e); });
    LocalAdNetwork::Callbacks& inter = network.On(AdFormat::Interstitial);
    inter.displayed.Add([this](const LocalAdNetwork::AdInfo&) { OnInterstitialDisplayedEvent(); });
    inter.clicked.Add([this](const LocalAdNetwork::AdInfo&) { lastTimeShowAds = engine::Time::time(); });
    inter.hidden.Add([this](const LocalAdNetwork::AdInfo&) { OnInterstitialHiddenEvent(); });
    inter.loadFailed.Add(
        [this](const std::string& unit, AdError e) { OnInterstitialLoadFailedEvent(unit, e); });
    inter.displayFailed.Add(
        [this](const std::string& unit, AdError e) { OnInterstitialFailedToDisplayEvent(unit, e); });
    LocalAdNetwork::Callbacks& banner = network.On(AdFormat::Banner);
    banner.loaded.Add([this](const LocalAdNetwork::AdInfo&) { ShowBanner(); });
    banner.loadFailed.Add([this](const std::string& unit, AdError e) { OnBannerLoadFailedEvent(unit, e); });
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner, AdFormat::AppOpen})
        network.On(format).revenuePaid.Add(
            [this](const LocalAdNetwork::AdInfo& info) { OnAdRevenuePaidEvent(info); });
}

void AdsManager::OnSdkInitialised() {
    if (LocalAdNetwork* network = network_.get()) appOpen.Init(*network, adsAppOpenId);
    // A game without a banner unit has no banner to load.
    if (IsSpamAds() && !adsBannerId.empty()) LoadBanner();
    if (IsSpamAds()) LoadInterstitial(0);
    LoadRewardedAd(0);
}

const std::string& AdsManager::UnitOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return adsIntId;
        case AdFormat::Banner:
            return adsBannerId;
        default:
            return adsRVId;
    }
}

void AdsManager::LoadAfter(float delay, AdFormat format) {
    if (delay <= 0) {
        if (LocalAdNetwork* network = network_.get()) network->Load(format, UnitOf(format));
        return;
    }
    StartCoroutine(LoadLater(delay, format));
}

engine::Routine AdsManager::LoadLater(float delay, AdFormat format) {
    co_await engine::Wait::Seconds(delay);  // game time, as the retry pacing counts it
    if (LocalAdNetwork* network = network_.get()) network->Load(format, UnitOf(format));
}

void AdsManager::LoadInterstitial(float delay) { LoadAfter(delay, AdFormat::Interstitial); }
void AdsManager::LoadRewardedAd(float delay) { LoadAfter(delay, AdFormat::Rewarded); }

void AdsManager::LoadBanner() {
    engine::Log::Info("LoadBanner id " + adsBannerId);
    LocalAdNetwork* network = network_.get();
    if (!network) return;
    network->CreateBanner(adsBannerId);
    network->SetBannerExtraParameter(adsBannerId, "adaptive_banner", "false");
    network->SetBannerBackgroundColor(adsBannerId, engine::Color(0, 0, 0, 0));
}

void AdsManager::ShowBanner() {
    if (!IsSpamAds()) return;
    engine::Log::Info("ShowBanner id " + adsBannerId);
    if (LocalAdNetwork* network = network_.get()) network->ShowBanner(adsBannerId);
    bannerShown = network_ && network_->BannerVisible();
    // The battle screen makes room for it.
    VideoAds::SetBannerHeight(bannerShown ? AdBannerView::kHeight + AdBannerView::kGap : 0);
}

void AdsManager::OnBannerLoadFailedEvent(const std::string& adUnitId, AdError error) {
    engine::Log::Error("OnBannerLoadFailedEvent adUnitId = " + adUnitId + "; errorCode = " + Code(error));
    StartCoroutine([](AdsManager* self) -> engine::Routine {
        co_await engine::Wait::Seconds(kRetrySeconds);
        self->LoadBanner();
    }(this));
}

void AdsManager::OnAdRevenuePaidEvent(const LocalAdNetwork::AdInfo& info) {
    UserAnalytics::AdImpression(info.networkName, info.adUnitId, ToString(info.format), info.revenue);
}

void AdsManager::OnAppPaused(bool isPaused) {
    if (isPaused || isInterShowing || isRewardShowing || engine::Time::time() - lastTimeShowAds <= 3) return;
    engine::Log::Info(std::string("isInterShowing ") + (isInterShowing ? "True" : "False") +
                      " isRewardShowing " + (isRewardShowing ? "True" : "False"));
    appOpen.ShowAdIfAvailable();
}

void AdsManager::Start() { StartCoroutine(TakeRemotePacing()); }

engine::Routine AdsManager::TakeRemotePacing() {
    const FirebaseRemote& remote = FirebaseRemote::Main();
    co_await engine::Wait::Until([&remote] { return remote.FetchDone.load(); });
    interCooldown = remote.GetTimeShowInter();
    interFromLevel = remote.GetInterFromLevel();
}

void AdsManager::OnDestroy() {
    AppFocusManager::AppPaused().Remove(this, &AdsManager::OnAppPaused);
    if (isPause) VideoAds::SetPausedForAd(false);  // nothing is left to close the ad
    if (bannerShown) VideoAds::SetBannerHeight(0);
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
    if (LocalAdNetwork* network = network_.get()) network->HideBanner(adsBannerId);
    bannerShown = false;
    VideoAds::SetBannerHeight(0);
    engine::Log::Info("HideBanner");
}

bool AdsManager::TryToShowInterstitial(std::string_view placement, VideoAds::Callback callbackSuccess,
                                       VideoAds::Callback callbackFail) {
    adLocation = placement;
    if (IsSpamAds() && User::Instance()[ItemID::PlayingLevel] >= interFromLevel) {
        isInterShowing = false;
        callbackInterSuccess = nullptr;
        callbackInterFail = nullptr;
        LocalAdNetwork* network = network_.get();
        if (engine::Time::time() - lastTimeShowAds >= interCooldown && network &&
            network->IsReady(AdFormat::Interstitial, adsIntId)) {
            callbackInterSuccess = std::move(callbackSuccess);
            callbackInterFail = std::move(callbackFail);
            isInterShowing = true;
            network->Show(AdFormat::Interstitial, adsIntId, adLocation);
            return true;
        }
    }
    if (callbackFail) callbackFail();
    return false;
}

void AdsManager::OnInterstitialDisplayedEvent() {
    engine::Log::Info("[Inter] OnAdInterDisplayedEvent");
    PauseGame();
    isInterShowing = true;
    lastTimeShowAds = engine::Time::time();
    if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->InterstitialShow(adLocation);
}

void AdsManager::OnInterstitialHiddenEvent() {
    engine::Log::Info("[Inter] OnInterstitialDismissedEvent");
    LoadInterstitial(0);
    VideoAds::Callback success = std::move(callbackInterSuccess);
    callbackInterSuccess = nullptr;
    callbackInterFail = nullptr;
    if (success) success();
    lastTimeShowAds = engine::Time::time();
    isInterShowing = false;
    ResumeGame();
}

void AdsManager::RunInterFail() {
    // Cleared before it runs: a callback that asks for another interstitial keeps the new one.
    VideoAds::Callback fail = std::move(callbackInterFail);
    callbackInterFail = nullptr;
    callbackInterSuccess = nullptr;
    if (fail) fail();
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string& adUnitId, AdError error) {
    LogAdError("[Inter] OnInterstitialLoadFailedEvent", "OnInterstitialFailedEvent", adUnitId, Code(error));
    LoadInterstitial(kRetrySeconds);
    RunInterFail();
}

void AdsManager::OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, AdError error) {
    LogAdError("[Inter] InterstitialFailedToDisplayEvent", "InterstitialFailedToDisplayEvent", adUnitId,
               Code(error));
    LoadInterstitial(0);
    RunInterFail();
    isInterShowing = false;
    lastTimeShowAds = engine::Time::time();
}

void AdsManager::ShowVideoReward(AdLocation loc, VideoAds::Callback successAction,
                                 VideoAds::Callback failAction) {
    isRewardSuccess = false;
    isRewardShowing = false;
    OnRewardSuccess = std::move(successAction);
    OnRewardFail = std::move(failAction);
    rewardedLoc = loc;
    LocalAdNetwork* network = network_.get();
    if (!network || !network->IsReady(AdFormat::Rewarded, adsRVId)) {
        engine::Log::Info("No video ready for " + std::string(ToString(loc)));
        if (OnRewardFail) OnRewardFail();
        return;
    }
    isRewardShowing = true;
    // A request while a video plays only replaces the callbacks: the video on screen answers it.
    if (!network->Showing()) network->Show(AdFormat::Rewarded, adsRVId, ToString(loc));
}

void AdsManager::OnRewardedAdDisplayedEvent() {
    engine::Log::Info("[Video] OnRewardedAdDisplayedEvent");
    lastTimeShowAds = engine::Time::time();
    isRewardShowing = true;
    PauseGame();
}

void AdsManager::OnRewardedAdClickedEvent() {
    engine::Log::Info("[Video] OnRewardedAdClickedEvent");
    lastTimeShowAds = engine::Time::time();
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
    LoadRewardedAd(0);
    lastTimeShowAds = engine::Time::time();
    isRewardShowing = false;
    if (!isRewardSuccess && OnRewardFail) OnRewardFail();
    ResumeGame();
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, AdError error) {
    LogAdError("[Video] OnRewardedAdLoadFailedEvent", "OnRewardedAdFailedEvent", adUnitId, Code(error));
    LoadRewardedAd(kRetrySeconds);
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, AdError error) {
    LogAdError("[Video] OnRewardedAdFailedToDisplayEvent", "OnRewardedAdFailedToDisplayEvent", adUnitId,
               std::string(ToString(error)));
    LoadRewardedAd(0);
    isRewardShowing = false;
    if (OnRewardFail) OnRewardFail();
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
    VideoAds::SetPausedForAd(true);
    user.SetEnableMusic(false);
    user.SetEnableSound(false);
}

void AdsManager::ResumeGame() {
    if (!isPause) return;
    isPause = false;
    VideoAds::SetPausedForAd(false);
    // A popup that pauses the game keeps the clock stopped.
    engine::Time::timeScale = AnyPausingPopup() ? 0.f : 1.f;
    User& user = User::Instance();
    user.SetEnableMusic(resumeMusic);
    user.SetEnableSound(resumeSound);
}

}  // namespace MyGame
