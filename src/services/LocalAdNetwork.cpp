/*
 * Serves ads from local settings, keeping one slot per format that goes from loading to ready. A
 * request is answered through the format's events, either inside the call or from a later Update
 * that counts the load time down in real time. Showing a full-screen ad uses up its slot and hands
 * the ad to a single on-screen state, so one such ad plays at a time and another Load has to
 * follow. Closing pays a reward that is due, then reports the ad hidden. The banner runs beside
 * this with flags of its own. Until Initialize accepts the key, loads fail and nothing is ready.
 */
#include "services/LocalAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/AdBannerView.h"
#include "services/AdShowcaseScreen.h"

namespace MyGame {

void LocalAdNetwork::Initialize(const std::function<void()>& onInitialised) {
    random_.seed(settings.seed);
    // An empty key is refused on its own account, even if the settings hold an empty one too.
    if (sdkKey_.empty() || sdkKey_ != settings.sdkKey) {
        engine::Log::Error("LocalAdNetwork: the SDK key is not this network's; no ads are served");
        return;
    }
    initialised_ = true;
    if (onInitialised) onInitialised();
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& unit) const {
    const Slot& slot = slots_[Index(format)];
    return initialised_ && slot.ready && slot.unit == unit;
}

// Handlers may run before this returns: a refusal is reported inside the call, and so is the
// result when loadSeconds is 0. A request while the format is loading or ready gets no event.
void LocalAdNetwork::Load(AdFormat format, const std::string& unit) {
    Slot& slot = slots_[Index(format)];
    if (!initialised_ || unit != settings.Unit(format)) {
        On(format).loadFailed.Invoke(unit, initialised_ ? AdError::NoFill : AdError::NotInitialised);
        return;
    }
    if (slot.loading || slot.ready) return;  // one ad per format at a time
    slot.unit = unit;
    slot.loading = true;
    slot.loadLeft = settings.Of(format).loadSeconds;
    if (slot.loadLeft <= 0) FinishLoad(format);
}

void LocalAdNetwork::FinishLoad(AdFormat format) {
    Slot& slot = slots_[Index(format)];
    const LocalAdSettings::Format& f = settings.Of(format);
    slot.loading = false;
    ++slot.loadsTried;
    // The count goes up first, so with loadFailures 2 the loads 1 and 2 fail and load 3 is the
    // first to reach the draw below. Forced failures take no random number.
    if (slot.loadsTried <= f.loadFailures) {
        On(format).loadFailed.Invoke(slot.unit, AdError::LoadFailed);
        return;
    }
    // The draw runs from 0 up to but not including 1, so a fillRate of 1 fills every time and 0
    // never does.
    if (!(std::uniform_real_distribution<double>(0, 1)(random_) < f.fillRate)) {
        On(format).loadFailed.Invoke(slot.unit, AdError::NoFill);
        return;
    }
    // Set before the event, so that a loaded handler can show the ad at once.
    slot.ready = true;
    On(format).loaded.Invoke(Info(format));
}

LocalAdNetwork::AdInfo LocalAdNetwork::Info(AdFormat format, std::string placement) const {
    return {format, settings.Unit(format), settings.networkName, std::move(placement),
            settings.Of(format).revenue};
}

float LocalAdNetwork::VideoSeconds() const { return showing_ ? settings.Of(*showing_).videoSeconds : 0; }

void LocalAdNetwork::Show(AdFormat format, const std::string& unit, std::string_view placement) {
    if (format == AdFormat::Banner) return ShowBanner(unit);
    if (showing_ || !IsReady(format, unit)) {
        On(format).displayFailed.Invoke(unit, AdError::NotReady);
        return;
    }
    slots_[Index(format)].ready = false;
    showing_ = format;
    shown_ = Info(format, std::string(placement));
    shownFor_ = 0;
    rewarded_ = false;
    if (!screen_)
        screen_ = &AdShowcaseScreen::Create(
            gameObject(), [this] { Close(); }, [this] { Click(); });
    screen_->Show(settings.Of(format).videoSeconds, format == AdFormat::Rewarded);
    // A handler may close this ad and show another, which overwrites shown_; the copy keeps both
    // events on the same ad.
    const AdInfo info = shown_;
    On(format).displayed.Invoke(info);
    On(format).revenuePaid.Invoke(info);
}

void LocalAdNetwork::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (int i = 0; i < kAdFormatCount; ++i) {
        Slot& slot = slots_[i];
        if (!slot.loading) continue;
        slot.loadLeft -= dt;
        if (slot.loadLeft <= 0) FinishLoad(static_cast<AdFormat>(i));
    }
    if (!showing_) return;
    shownFor_ += dt;
    if (AdShowcaseScreen* screen = screen_.get()) screen->SetPlayed(shownFor_);
    if (shownFor_ >= VideoSeconds() && settings.closeAtEnd) Close();
}

void LocalAdNetwork::Close() {
    if (!showing_) return;
    // The reward is handed over as the player leaves a video watched to its end, so the game stays
    // paused and muted behind the ad until then.
    if (*showing_ == AdFormat::Rewarded && RewardEarned() && !rewarded_) {
        rewarded_ = true;
        const AdInfo info = shown_;
        On(AdFormat::Rewarded).rewardReceived.Invoke(info);
    }
    EndShow();
}

// While a rewarded ad plays, the time decides: with videoSeconds 1 it is false at 0.9 and true at
// 1.0. Afterwards rewarded_ remembers whether the last ad paid, until the next Show clears it.
bool LocalAdNetwork::RewardEarned() const {
    return showing_ && *showing_ == AdFormat::Rewarded ? shownFor_ >= VideoSeconds() : rewarded_;
}

AdShowcaseScreen* LocalAdNetwork::screen() const { return screen_.get(); }

void LocalAdNetwork::Click() {
    if (showing_) On(*showing_).clicked.Invoke(shown_);
}

void LocalAdNetwork::EndShow() {
    const AdFormat format = *showing_;
    // Cleared before the hidden event, so that a handler can show the next ad from there. The
    // format is read first because it is lost here.
    showing_.reset();
    if (AdShowcaseScreen* screen = screen_.get()) screen->Hide();
    const AdInfo info = shown_;
    On(format).hidden.Invoke(info);
}

void LocalAdNetwork::CreateBanner(const std::string& unit) {
    if (!initialised_ || unit != settings.Unit(AdFormat::Banner)) return;
    // Set ahead of Load, which may report loaded inside the call; a handler showing the banner
    // then needs this flag.
    bannerCreated_ = true;
    Load(AdFormat::Banner, unit);
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string&, std::string_view, std::string_view) {}
void LocalAdNetwork::SetBannerBackgroundColor(const std::string&, engine::Color) {}

void LocalAdNetwork::ShowBanner(const std::string& unit) {
    // The slot stays ready while the banner is up, so it can be hidden and shown again without
    // another load. Each such showing reports revenue again.
    if (!bannerCreated_ || !IsReady(AdFormat::Banner, unit) || bannerVisible_) return;
    bannerVisible_ = true;
    if (!banner_)
        banner_ = &AdBannerView::Create(gameObject(), [this] {
            if (bannerVisible_) On(AdFormat::Banner).clicked.Invoke(Info(AdFormat::Banner));
        });
    banner_->Show();
    On(AdFormat::Banner).revenuePaid.Invoke(Info(AdFormat::Banner));
}

void LocalAdNetwork::HideBanner(const std::string&) {
    bannerVisible_ = false;
    if (AdBannerView* banner = banner_.get()) banner->Hide();
}

AdBannerView* LocalAdNetwork::banner() const { return banner_.get(); }

void LocalAdNetwork::OnDestroy() {
    for (Callbacks& c : callbacks_) c = Callbacks();
}

}  // namespace MyGame
