#include "RenderedBattle.h"

#include "app/Game.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"
#include "support/PlatformTestSupport.h"

DoiHinh Rows(int firstRow, int frontRow, int (*tier)(int, int)) {
    DoiHinh formation;
    for (int row = firstRow; row < firstRow + 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const int base = static_cast<int>(row == frontRow ? ItemID::Danh_Gan_1 : ItemID::Danh_Xa_1);
            formation.quanIDs.push_back(static_cast<ItemID>(base + tier(x, row)));
            formation.quanSlots.push_back({x, row});
        }
    return formation;
}

DoiHinh MixedRows() {
    return Rows(0, 2, [](int x, int row) { return (x + row) % 3; });
}

void PlayRenderedBattle(std::int32_t level, const DoiHinh& formation, const DoiHinh& reinforcements,
                        const std::function<bool()>& fight) {
    engine::Log::SetQuiet(true);
    User::Instance().ResetForTests();
    User::Instance().Set(ItemID::RemoveAds, 1);  // no app-open ad wait in front of the battle
    CommandLine options;
    options.mode = engine::AppOptions::Mode::Headless;
    options.seed = 5;
    const engine::test::TempFolder data;  // under $TMPDIR, a fresh profile, removed after
    options.dataDir = data.Path();
    options.frames = 100000;
    enum class Step { Splash, Reload, Start, Fight } step = Step::Splash;
    Game::Run(options, "merge-legion", [&] {
        auto* scene = engine::SceneManager::FindObjectOfType<GameScene>();
        switch (step) {
            case Step::Splash:
                if (!scene || !scene->ready()) return true;
                User::Instance().Set(ItemID::PlayingLevel, level);
                User::Instance().doiHinh() = formation;
                engine::SceneManager::LoadSceneNow("GameScene");
                step = Step::Reload;
                return true;
            case Step::Reload: {
                // A player presses Battle once the loading cover has faded, as it takes the touches.
                const Korvel::Core::Loader* loader = Korvel::Core::Loader::Instance();
                if (!scene || !scene->ready() || (loader && loader->gameObject().activeSelf())) return true;
                if (auto* board = engine::SceneManager::FindObjectOfType<LevelPrefab>())
                    for (size_t i = 0; i < reinforcements.quanIDs.size(); ++i)
                        board->SpawnContent(reinforcements.quanIDs[i], reinforcements.quanSlots[i], 1);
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
