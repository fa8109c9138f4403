#include "RenderedBattle.h"

#include "app/Game.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"

void PlayRenderedBattle(const std::function<bool()>& fight) {
    engine::Log::SetQuiet(true);
    DoiHinh formation;
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const int base = static_cast<int>(row == 2 ? ItemID::Danh_Gan_1 : ItemID::Danh_Xa_1);
            formation.quanIDs.push_back(static_cast<ItemID>(base + (x + row) % 3));
            formation.quanSlots.push_back({x, row});
        }
    User::Instance().ResetForTests();
    User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle
    CommandLine options;
    options.mode = engine::AppOptions::Mode::Headless;
    options.seed = 5;
    options.dataDir = "/tmp/ml-bench-rendered-battle";
    options.frames = 100000;
    enum class Step { Splash, Reload, Start, Fight } step = Step::Splash;
    Game::Run(options, "merge-legion", [&] {
        auto* scene = engine::SceneManager::FindObjectOfType<GameScene>();
        switch (step) {
            case Step::Splash:
                if (!scene || !scene->ready()) return true;
                User::Instance().Set(ItemID::PlayingLevel, 9);
                User::Instance().doiHinh() = formation;
                engine::SceneManager::LoadSceneNow("GameScene");
                step = Step::Reload;
                return true;
            case Step::Reload: {
                // A player presses Battle once the loading cover has faded, as it takes the touches.
                const Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance();
                if (!scene || !scene->ready() || (loader && loader->gameObject().activeSelf())) return true;
                scene->OnStart();
                step = Step::Start;
                return true;
            }
            case Step::Start:
                if (!GameManager::Instance() || GameManager::Instance()->state() != GameState::Playing)
                    return true;
                step = Step::Fight;
                break;
            case Step::Fight:
                if (GameManager::Instance()->state() != GameState::Playing) return false;
                break;
        }
        return fight();
    });
}
