#include "profile/VideoAds.h"

#include <string>

#include "engine/core/Log.h"

void VideoAds::ShowVideoReward(AdLocation location, Callback onSuccess, Callback onFail) {
    if (showVideoReward) {
        const std::uint64_t request = ++lastRequest_;
        waiting_ = true;
        // Whichever answers, the wait ends first: a payment may open another popup or another video.
        auto answered = [request](const Callback& then) {
            return [request, then] {
                if (request == lastRequest_) waiting_ = false;
                if (then) then();
            };
        };
        return showVideoReward(location, answered(onSuccess), answered(onFail));
    }
    engine::Log::Info("No ad manager: no video for " + std::string(ToString(location)));
    if (onFail) onFail();
}

bool VideoAds::TryToShowInterstitial(std::string_view placement, Callback callbackSuccess,
                                     Callback callbackFail) {
    if (tryToShowInterstitial)
        return tryToShowInterstitial(placement, std::move(callbackSuccess), std::move(callbackFail));
    if (callbackFail) callbackFail();
    return false;
}

void VideoAds::HideBanner() {
    if (hideBanner) hideBanner();
}
