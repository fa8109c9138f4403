#include "battle/BaseScene.h"

#include "profile/VideoAds.h"

#include "battle/SaveNotice.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Textures.h"

namespace Korvel::Core {

void BaseScene::Start() { CommonStart(); }

void BaseScene::CommonStart() {
    engine::Time::targetFrameRate = 60;
    handUICamera.Invoke(UICamera.get());
    currentSceneName = sceneName;
    // A scene loaded behind a full-screen ad (the spin's no-thanks) waits for the ad's close.
    if (!VideoAds::PausedForAd()) engine::Time::timeScale = 1;
    if (sceneName != SceneName::SplashScene && initTutorial) initTutorial();
    SaveNotice::Create();
}

void BaseScene::RunReset() {
    for (auto& callback : Reset)
        if (callback) callback();
}

void BaseScene::CleanUp() {
    RunReset();
    ILiveContentPoolable::KillEverything();
    // The battle's pictures, rasterised ahead for every pose and size, go with its units: the
    // popups after it would otherwise open on top of all of them.
    engine::Textures::DropUnused();
    engine::Log::Info("Clean up scene");
}

void BaseScene::OnDisable() {
    GameEvent::ClearDelegates();
    RunReset();
    ILiveContentPoolable::KillEverything();
    if (disableAllPopups) disableAllPopups();
}

}  // namespace Korvel::Core
