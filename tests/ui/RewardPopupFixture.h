#pragma once
// The popup manager with the game's templates and the reward flight over the battle scene, with
// rewarded videos and interstitials answered by the test: each request is recorded by placement
// and succeeds unless `videoFails` is set.
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "battle/GridCreator.h"
#include "profile/VideoAds.h"
#include "ui/FxClaimItem.h"

struct RewardPopupFixture : PopupFixture {
    FxClaimItem* fx = nullptr;
    bool videoFails = false, interstitialShows = false;
    std::vector<AdLocation> videos;
    std::vector<std::string> interstitials, notices;

    void SetUp() override {
        PopupFixture::SetUp();
        fx = &FxClaimItem::Create();
        Step();  // it starts, and so outlives the scene loads
        VideoAds::showVideoReward = [this](AdLocation location, VideoAds::Callback ok,
                                           VideoAds::Callback fail) {
            videos.push_back(location);
            videoFails ? fail() : ok();
        };
        VideoAds::tryToShowInterstitial = [this](std::string_view placement, VideoAds::Callback,
                                                 VideoAds::Callback) {
            interstitials.emplace_back(placement);
            return interstitialShows;
        };
        PopupDoor::notice = [this](std::string_view title, std::string_view content) {
            notices.push_back(std::string(title) + " / " + std::string(content));
        };
        LoadBattle();
    }
    void TearDown() override {
        VideoAds::showVideoReward = nullptr;
        VideoAds::tryToShowInterstitial = nullptr;
        PopupFixture::TearDown();
    }

    template <class T>
    T* Shown(PopupID id) const {
        auto* popup = dynamic_cast<T*>(manager->GetPopup(id));
        return popup && popup->shown() ? popup : nullptr;
    }
    static int Gold() { return User::Instance()[ItemID::Gold]; }
    // Long enough for any flight of the game to land and close (ten coins, the last at 2.8 s).
    static void Land() { Run(3.5f); }
};
