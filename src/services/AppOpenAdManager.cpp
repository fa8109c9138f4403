/*
 * Runs the app-open ad on three flags: a load is out, an ad is on screen, the start is waiting.
 * The network's callbacks, connected in Init, move the flags: ShowAtStart can leave a wait behind,
 * and OnLoaded ends it by trying to show again. The game is paused when an ad goes up and resumed
 * in OnHidden, which also asks for the next ad.
 */
#include "services/AppOpenAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "profile/User.h"
#include "services/AdsManager.h"
#include "services/FirebaseRemote.h"
#include "services/LocalAdNetwork.h"

namespace MyGame {

void AppOpenAdManager::Init(LocalAdNetwork& network, std::string unit) {
    network_ = &network;
    unit_ = std::move(unit);
    LocalAdNetwork::Callbacks& on = network.On(AdFormat::AppOpen);
    on.loaded.Add([this](const LocalAdNetwork::AdInfo&) { OnLoaded(); });
    on.loadFailed.Add([this](const std::string&, AdError) { OnLoadFailed(); });
    // A failed display ends like a closed ad, so the pause is lifted and Settled can turn true.
    on.displayFailed.Add([this](const std::string&, AdError) { OnHidden(); });
    on.hidden.Add([this](const LocalAdNetwork::AdInfo&) { OnHidden(); });
    loading_ = true;
    network.Load(AdFormat::AppOpen, unit_);
}

bool AppOpenAdManager::IsShowAOA() { return FirebaseRemote::Main().isShowAOA(); }

bool AppOpenAdManager::ShowAdIfAvailable() {
    if (!network_ || showing_ || !AdsManager::IsSpamAds() || !IsShowAOA()) return false;
    if (!network_->IsReady(AdFormat::AppOpen, unit_)) {
        // This is also the retry after a failed load, since OnLoadFailed requests nothing itself.
        if (!loading_) {
            loading_ = true;
            network_->Load(AdFormat::AppOpen, unit_);
        }
        return false;
    }
    showing_ = true;
    engine::Log::Info("[AOA] Showing the app-open ad");
    AdsManager::Instance()->PauseGame();
    network_->Show(AdFormat::AppOpen, unit_, "app_open");
    return true;
}

void AppOpenAdManager::ShowAtStart() {
    if (ShowAdIfAvailable()) return;
    // Waited for only while the first ad is still loading for a player who may see it.
    startWaiting_ = loading_ && AdsManager::IsSpamAds() && IsShowAOA();
}

bool AppOpenAdManager::Settled() const { return !showing_ && !startWaiting_; }

void AppOpenAdManager::OnLoaded() {
    loading_ = false;
    if (!startWaiting_) return;
    startWaiting_ = false;
    ShowAdIfAvailable();
}

void AppOpenAdManager::OnLoadFailed() {
    loading_ = false;
    startWaiting_ = false;  // none to show: the splash goes on
}

void AppOpenAdManager::OnHidden() {
    // The first callback to end a showing clears the flag; a second one must not resume the game
    // or load again.
    if (!showing_) return;
    showing_ = false;
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->lastTimeShowAds = engine::Time::time();
        ads->ResumeGame();
    }
    loading_ = true;
    if (network_) network_->Load(AdFormat::AppOpen, unit_);
}

}  // namespace MyGame
