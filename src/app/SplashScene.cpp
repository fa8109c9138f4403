#include "app/SplashScene.h"

#include "battle/DontDestroy.h"
#include "battle/Loader.h"
#include "core/AppFocusManager.h"
#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "profile/CollectionManager.h"
#include "profile/ShopManager.h"
#include "profile/TimeSchedule.h"
#include "profile/User.h"
#include "profile/VibrateManager.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemote.h"
#include "services/LocalStore.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/PopupTemplates.h"
#include "ui/TutorialManager.h"

using engine::Wait::NextFrame;
using Korvel::Core::Loader;
using Korvel::Core::SceneName;

void SplashScene::Build(engine::Scene&) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = engine::Color::Hex(0x2A1B3D);

    // The objects that live for the whole process.
    if (!Loader::HasInstance()) Loader::Create();
    if (!Korvel::Core::PopupManager::HasInstance())
        Korvel::Core::PopupManager::Create(PopupTemplates::All(), PopupTemplates::PreInstants());
    if (!FxClaimItem::HasInstance()) FxClaimItem::Create();
    TutorialManager::Install();
    if (!MyGame::AdsManager::HasInstance()) {
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<DontDestroy>();
        managers.AddComponent<MyGame::AdsManager>();
        managers.AddComponent<MyGame::LocalStore>();
        managers.AddComponent<MyGame::FirebaseManager>();
        managers.AddComponent<CollectionManager>();
        managers.AddComponent<TimeSchedule>();
        managers.AddComponent<ShopManager>();
        AppFocusManager::Connect();
    }

    engine::GameObject& sceneObject = engine::GameObject::Create("SplashScene");
    auto& splash = sceneObject.AddComponent<SplashScene>();
    splash._theme = editorTheme;
    splash.UICamera = &camera;
    splash.GameCamera = &camera;
}

void SplashScene::Start() { StartCoroutine(StartUp()); }

void SplashScene::UpdateDailyCounters(int today) {
    User& user = User::Instance();
    if (user[ItemID::day_of_year] == 0) {
        user.Set(ItemID::day_of_year, today);
        user.Set(ItemID::days_playing, 0);
    } else if (user[ItemID::day_of_year] != today) {
        user.Set(ItemID::day_of_year, today);
        user.Add(ItemID::days_playing, 1);
    }
}

engine::Routine SplashScene::StartUp() {
    theme = _theme;
    currentSceneName = sceneName;
    Loader::Instance()->FakeLoading();
    engine::Screen::SetNeverSleep();
    User::Instance().Init();
    co_await NextFrame();

    if (SoundManager* sound = SoundManager::main()) {
        sound->Init();
        // The saved settings reach the player at every start, not only when they are changed: a
        // player who turned the sound off must not hear it again at the next launch.
        sound->SetMusicVolume(User::Instance().EnableMusic() ? 1.f : 0.f);
        sound->SetSoundVolume(User::Instance().EnableSound() ? 1.f : 0.f);
        sound->PlayMusic("Menu");
    }
    co_await NextFrame();

    VibrateManager::Instance()->Init();
    co_await NextFrame();

    User& user = User::Instance();
    user.SetSessionCount(User::Saturated(std::int64_t{user.SessionCount()} + 1));
    co_await NextFrame();

    MyGame::AdsManager::Instance()->Init();
    MyGame::LocalStore::Instance()->Init();  // beside the ad network, in its frame
    co_await NextFrame();
    CollectionManager::Instance()->Init();
    co_await NextFrame();
    TimeSchedule::Instance()->Init();
    co_await NextFrame();
    ShopManager::Instance()->Init();
    co_await NextFrame();

    // Time for an app-open ad to show over the splash: the wait ends once it has been shown and
    // closed, or the network has none, and after "wait_aoa" seconds of loading at most. A player
    // without ads goes on at once.
    if (MyGame::AdsManager::IsSpamAds()) {
        MyGame::AppOpenAdManager& appOpen = MyGame::AdsManager::Instance()->appOpen;
        appOpen.ShowAtStart();
        const float until = engine::Time::time() + static_cast<float>(FirebaseRemote::Main().WaitAOA());
        co_await engine::Wait::Until([&appOpen, until] {
            return appOpen.Settled() || (!appOpen.showing() && engine::Time::time() >= until);
        });
    }

    if (user.SessionCount() >= 1) {
        user.SetCompletedTutID(TutID::Level1);
        user.SetCompletedTutID(TutID::Level2);
    }
    co_await NextFrame();

    UpdateDailyCounters(engine::DeviceClock::DayOfYear());
    co_await NextFrame();

    Loader::Instance()->LoadScene(Korvel::Core::ToString(SceneName::GameScene));
    finished_ = true;
}
