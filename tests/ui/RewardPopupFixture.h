#pragma once
// The popup manager with the game's templates and the reward flight over the battle scene, with
// rewarded videos and interstitials answered by the test: each request is recorded by placement
// and succeeds unless `videoFails` is set; with `videoWaits` it waits for Answer, as a video plays.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PopupFixture.h"
#include "battle/GridCreator.h"
#include "profile/CollectionManager.h"
#include "profile/DataPersistent.h"
#include "profile/UserDataFormat.h"
#include "profile/VideoAds.h"
#include "support/InstantStore.h"
#include "support/PlatformTestSupport.h"
#include "ui/FxClaimItem.h"

struct RewardPopupFixture : PopupFixture {
    FxClaimItem* fx = nullptr;
    bool videoFails = false, interstitialShows = false, videoWaits = false;
    std::vector<AdLocation> videos;
    std::vector<std::pair<VideoAds::Callback, VideoAds::Callback>> playing;
    int loads = 0;  // scenes loaded (a new board may take the address of the old one)
    std::function<void(engine::Scene&)> sceneLoaded;
    std::vector<std::string> interstitials, notices;
    test::InstantStore store;  // a pack's payment is confirmed at once

    void SetUp() override {
        PopupFixture::SetUp();
        fx = &FxClaimItem::Create();
        Step();  // it starts, and so outlives the scene loads
        sceneLoaded = engine::SceneManager::sceneLoaded;
        engine::SceneManager::sceneLoaded = [this](engine::Scene& scene) {
            ++loads;
            if (sceneLoaded) sceneLoaded(scene);
        };
        VideoAds::showVideoReward = [this](AdLocation location, VideoAds::Callback ok,
                                           VideoAds::Callback fail) {
            videos.push_back(location);
            if (videoWaits)
                playing.emplace_back(std::move(ok), std::move(fail));
            else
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
        engine::SceneManager::sceneLoaded = sceneLoaded;
        PopupFixture::TearDown();
    }

    template <class T>
    T* Shown(PopupID id) const {
        auto* popup = dynamic_cast<T*>(manager->GetPopup(id));
        return popup && popup->shown() ? popup : nullptr;
    }
    // The videos still playing end, watched to their end or not.
    void Answer(bool watched) {
        for (auto& [ok, fail] : std::exchange(playing, {})) watched ? ok() : fail();
    }
    // The collection, loaded from the scratch folder, on an object of the battle scene (a new run
    // of it when one is already there).
    static CollectionManager& Collection() {
        if (CollectionManager::HasInstance())
            engine::GameObject::DestroyImmediate(&CollectionManager::Instance()->gameObject());
        auto& collection = engine::GameObject::Create("Collection").AddComponent<CollectionManager>();
        collection.Init();
        return collection;
    }
    static int Gold() { return User::Instance()[ItemID::Gold]; }
    // The profile as the file holds it now.
    UserData Stored() const {
        const std::string bytes = engine::test::ReadFile(folder / std::string(User::UserDataPath));
        return DataPersistent::Decode<UserData>(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Long enough for any flight of the game to land and close (ten coins, the last at 2.8 s).
    static void Land() { Run(3.5f); }
};
