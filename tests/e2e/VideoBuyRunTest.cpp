// Buying units by video, end to end: the game in this process, headless, with no gold, driven by an input
// script: the buy button offers a video, the full-screen ad plays, and the player's press on its
// close button (shown once the video has run) places the two units the video buys. The same with
// the back key before the end: nothing is bought and the "RETRY" notice opens.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ScriptedRun.h"
#include "app/Game.h"
#include "battle/GameScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"

namespace fs = std::filesystem;

namespace {

struct VideoBuyRun : BattleFixture {
    const ScratchFolder scratch{"ml-e2e-video-buy"};
    const fs::path& dir = scratch.path;

    // Where the melee buy button is drawn on the 540 x 960 screen, asked of the battle scene.
    engine::Vec2 BuyButton() {
        Load(0);
        engine::Canvas::LayoutAndDraw(nullptr);
        const engine::Vec2 at =
            screen->btnBuyMeele->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
        engine::SceneManager::UnloadAll();
        return at;
    }

    // Runs the game in this process from a fresh profile with no gold under `script`; answers the
    // units bought and the notice's title when the run ended ("" for none).
    std::pair<size_t, std::string> Play(const std::string& name, const std::string& script) {
        std::ofstream(dir / (name + ".txt")) << script;
        const fs::path run = dir / name;
        fs::create_directories(run);
        fs::copy_file(dir / (name + ".txt"), run / "script.txt");
        const CommandLine options = ScriptedRun(run, "script.txt", 14);
        std::optional<size_t> had;
        std::string notice;  // the notice on screen at the run's last frame
        Game::Run(options, "merge-legion", [&] {
            GameScene* scene = GameScene::main();
            if (!had && scene && scene->ready()) {
                User::Instance().Set(ItemID::Gold, 0);
                had = User::Instance().doiHinh().quanIDs.size();
            }
            auto* popups =
                Korvel::Core::PopupManager::HasInstance() ? Korvel::Core::PopupManager::Instance() : nullptr;
            auto* shown =
                popups ? dynamic_cast<PopupNotice*>(popups->GetPopup(PopupID::PopupNotice)) : nullptr;
            notice = shown && shown->shown() ? shown->txtTitle->text : "";
            return true;
        });
        const size_t bought = User::Instance().doiHinh().quanIDs.size() - had.value_or(0);
        return {bought, notice};
    }
};

std::string Tap(double time, engine::Vec2 at) {
    return std::to_string(time) + " tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

}  // namespace

TEST_F(VideoBuyRun, AVideoWatchedToItsEndBuysTwoUnitsAndOneClosedEarlyBuysNone) {
    const engine::Vec2 buy = BuyButton();
    const engine::Vec2 close{496, 44};  // the ad's close button, top right: pressed by the script

    // The battle scene is up by 9 s; the video runs one second.
    // A press on the ad itself at 9.5 s reaches nothing behind it.
    const auto [bought, notice] = Play("watched", Tap(9, buy) + "9.5 tap 270 480\n" + Tap(10.5, close));
    EXPECT_EQ(bought, 2u);
    EXPECT_EQ(notice, "");

    const auto [boughtEarly, noticeEarly] = Play("early", Tap(9, buy) + "9.5 back\n");
    EXPECT_EQ(boughtEarly, 0u);
    EXPECT_EQ(noticeEarly, "RETRY");
}
