#pragma once
// Our own ad network, standing where a mediation SDK would: the same operations (key, user id,
// initialise; per format is-ready, load and show; the banner's create, extra parameter, background
// colour, show and hide) and the same callbacks (loaded, load failed, displayed, display failed,
// clicked, hidden, reward received, revenue paid with the network name, unit id and format). What
// it serves comes from LocalAdSettings ("LocalAdNetwork.json" in the data folder): fill rate, load
// time, failing first loads, video length and revenue per format, the SDK key and the unit ids.
//
// A full-screen ad (rewarded, interstitial, app-open) plays for its video length in real time on
// AdShowcaseScreen; a rewarded one earns its reward at the end and hands it over (reward received,
// then hidden) when the player closes it, or at once with the setting closeAtEnd. Close before the
// end closes it without a reward. The banner is drawn by AdBannerView at the bottom of the screen.
// Every callback runs on the main thread, from the call or from Update.
//
//     network.On(AdFormat::Rewarded).rewardReceived.Add([](const AdInfo&) { /* pay */ });
//     network.Load(AdFormat::Rewarded, unit);      // loaded or loadFailed, after loadSeconds
//     if (network.IsReady(AdFormat::Rewarded, unit)) network.Show(AdFormat::Rewarded, unit, "ConQua");
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/AdFormat.h"
#include "services/LocalAdSettings.h"

namespace MyGame {

class AdBannerView;
class AdShowcaseScreen;

class LocalAdNetwork : public engine::Component {
public:
    struct AdInfo {
        AdFormat format = AdFormat::Rewarded;
        std::string adUnitId;
        std::string networkName;
        std::string placement;
        double revenue = 0;
    };
    struct Callbacks {
        engine::Event<const AdInfo&> loaded, displayed, clicked, hidden, rewardReceived, revenuePaid;
        engine::Event<const std::string&, AdError> loadFailed, displayFailed;
    };

    LocalAdSettings settings;

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    const std::string& userId() const { return userId_; }
    // Answers at once: initialised when the key is the network's; with another key nothing loads.
    void Initialize(const std::function<void()>& onInitialised);
    bool IsInitialised() const { return initialised_; }

    Callbacks& On(AdFormat format) { return callbacks_[Index(format)]; }
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Load(AdFormat format, const std::string& unit);
    void Show(AdFormat format, const std::string& unit, std::string_view placement);

    // The full-screen ad on screen, if any, and how far it has played.
    std::optional<AdFormat> Showing() const { return showing_; }
    float ShownSeconds() const { return shownFor_; }
    float VideoSeconds() const;
    // The video on screen has run its length (or the last one did and paid).
    bool RewardEarned() const;
    // The player closes the ad (early: no reward) or presses it.
    void Close();
    void Click();
    AdShowcaseScreen* screen() const;

    void CreateBanner(const std::string& unit);
    void SetBannerExtraParameter(const std::string& unit, std::string_view key, std::string_view value);
    void SetBannerBackgroundColor(const std::string& unit, engine::Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    bool BannerVisible() const { return bannerVisible_; }
    // The banner drawn at the bottom of the screen, once it has shown.
    AdBannerView* banner() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct Slot {
        std::string unit;
        bool loading = false, ready = false;
        float loadLeft = 0;
        int loadsTried = 0;
    };
    static int Index(AdFormat format) { return static_cast<int>(format); }
    void FinishLoad(AdFormat format);
    AdInfo Info(AdFormat format, std::string placement = {}) const;
    void EndShow();

    std::string sdkKey_, userId_;
    bool initialised_ = false;
    std::array<Slot, kAdFormatCount> slots_{};
    std::array<Callbacks, kAdFormatCount> callbacks_{};
    std::mt19937 random_{1};
    std::optional<AdFormat> showing_;
    AdInfo shown_;
    float shownFor_ = 0;
    bool rewarded_ = false;
    bool bannerCreated_ = false, bannerVisible_ = false;
    engine::Ref<AdShowcaseScreen> screen_;
    engine::Ref<AdBannerView> banner_;
};

}  // namespace MyGame
