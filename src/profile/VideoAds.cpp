#include "profile/VideoAds.h"

#include <string>

#include "engine/core/Log.h"

void VideoAds::ShowVideoReward(AdLocation location, Callback onSuccess, Callback onFail) {
    if (showVideoReward) return showVideoReward(location, std::move(onSuccess), std::move(onFail));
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
