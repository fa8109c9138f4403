#pragma once
// The app-open ad: a full-screen ad shown over the splash at start and when the app comes back to
// the foreground, only to players who may see ads (AdsManager::IsSpamAds) from the remote
// "show_aoa_level" on. It keeps one ad loaded; a start asks for it and the splash waits only
// while an answer is due: until the ad has been shown and closed, or the network has none.
//
//     appOpen.Init(network, unit);          // once the network is initialised: loads the first ad
//     appOpen.ShowAtStart();                // shows it now, or as soon as it loads
//     co_await Wait::Until([&] { return appOpen.Settled(); });
#include <string>

namespace MyGame {

class LocalAdNetwork;

class AppOpenAdManager {
public:
    void Init(LocalAdNetwork& network, std::string unit);
    // Shows a loaded ad when this player may see one; answers whether it did. Loads the next one
    // when none is ready.
    bool ShowAdIfAvailable();
    // The start's request: shown now, or as soon as the loading ad arrives.
    void ShowAtStart();
    // No ad is on screen and none is awaited for the start.
    bool Settled() const;
    bool showing() const { return showing_; }

    // The remote "show_aoa_level": app-open ads from this PlayingLevel on (-1: every level).
    static bool IsShowAOA();

private:
    void OnLoaded();
    void OnLoadFailed();
    void OnHidden();

    LocalAdNetwork* network_ = nullptr;
    std::string unit_;
    bool loading_ = false, showing_ = false, startWaiting_ = false;
};

}  // namespace MyGame
