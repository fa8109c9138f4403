// The end of a battle, end to end in this process: the game from its start-up scene, driven by an
// input script, wins its first battle, claims the lucky spin with a rewarded video, and starts the
// next level with the gold counter showing what the profile holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "ScriptedRun.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/User.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/PopupSpin.h"
#include "units/NumberUtils.h"

namespace fs = std::filesystem;

TEST(SpinRun, AWonBattleClaimedOnTheSpinPaysItsMultipleAndTheNextLevelShowsTheGold) {
    const fs::path dir = fs::temp_directory_path() / ("ml-e2e-spin-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Battle at 9 s; the battle is won by 21 s and the spin opens 3.5 s later; claim at 27 s; the
    // claim's one-second video offers its close button (top right) by 28.5 s.
    std::ofstream(dir / "claim.txt") << "9 tap 270 918\n27 tap 270 832\n29 tap 496 44\n";

    const CommandLine options = ScriptedRun(dir, "claim.txt", 45);

    int startGold = -1;
    std::optional<int> claimed;
    bool checked = false;
    Game::Run(options, "merge-legion", [&] {
        GameScene* scene = GameScene::main();
        if (startGold < 0 && scene && scene->ready()) startGold = User::Instance()[ItemID::Gold];
        auto* popups =
            Korvel::Core::PopupManager::HasInstance() ? Korvel::Core::PopupManager::Instance() : nullptr;
        auto* spin = popups ? dynamic_cast<PopupSpin*>(popups->GetPopup(PopupID::PopupSpin)) : nullptr;
        // The frame the claim's coins take off: the needle has stopped on its sector.
        if (!claimed && spin && spin->shown() && FxClaimItem::Instance()->InAir() > 0) {
            EXPECT_FALSE(spin->isRotate());
            EXPECT_TRUE(spin->isWin);
            claimed = spin->mulReward;
        }
        const GameManager* board = GameManager::Instance();
        if (!claimed || !scene || !scene->ready() || !board || User::Instance()[ItemID::PlayingLevel] != 1)
            return true;
        if (spin && spin->shown()) return true;
        // The next battle's board, waiting for the player.
        EXPECT_EQ(board->state(), GameState::Prepare);
        EXPECT_EQ(User::Instance()[ItemID::Gold], startGold + *claimed);
        EXPECT_EQ(scene->txtGold->text, NumberUtils::ToKMB(User::Instance()[ItemID::Gold]))
            << "the gold shown";
        checked = true;
        return false;
    });
    engine::Log::SetQuiet(false);
    engine::SceneManager::UnloadAll();
    ASSERT_TRUE(claimed.has_value()) << "the script's claim reached the spin";
    EXPECT_GE(*claimed, 2 * 1300) << "the first win's 1300 times a sector of at least x2";
    EXPECT_TRUE(checked) << "the next level started";
    fs::remove_all(dir);
}
