// A player's first merge, end to end: the built game, headless, driven by an input script buys two
// melee units, drags one onto the other, presses Battle and wins; the saved formation then holds
// the merged tier. Where the buttons and slots are on the 540 x 960 screen is asked of the battle
// scene itself and of the new-hero popup the first merge opens (both made in this process on the
// same profile), so the script follows the layout.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupTemplates.h"

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

constexpr int kGold = 1000;  // enough for two melee units (288, then 416)

struct MergeRun : BattleFixture {
    const ScratchFolder scratch{"ml-e2e-merge"};
    const fs::path& dir = scratch.path;

    static Vec2 Centre(const engine::Button* button) {
        return button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
    }
    Vec2 Centre(int2 pos) const {
        return manager->mainCamera->WorldToScreen(Layout()->FindSlot(pos)->transform().position());
    }

    // The places the script needs, and the two slots the bought units land on.
    struct Places {
        Vec2 buyMeele, battle, first, second, cool;
        int2 firstSlot, secondSlot;
    };
    Places Ask() {
        User::Instance().Set(ItemID::Gold, kGold);
        Load(0);
        engine::Canvas::LayoutAndDraw(nullptr);
        Places at{Centre(screen->btnBuyMeele.get()), Centre(screen->btnPlay.get()), {}, {}, {}, {}, {}};
        const size_t before = User::Instance().doiHinh().quanSlots.size();
        screen->btnBuyMeele->onClick.Invoke();
        screen->btnBuyMeele->onClick.Invoke();
        const std::vector<int2>& slots = User::Instance().doiHinh().quanSlots;
        EXPECT_EQ(slots.size(), before + 2) << "two units bought in the probe";
        if (slots.size() == before + 2) {
            at.firstSlot = slots[before];
            at.secondSlot = slots[before + 1];
            at.first = Centre(at.firstSlot);
            at.second = Centre(at.secondSlot);
        }
        auto& popups =
            Korvel::Core::PopupManager::Create(PopupTemplates::All(), PopupTemplates::PreInstants());
        Step();
        popups.OpenPopup<PopupNewCharacter>(PopupID::PopupNewCharacter);
        Run(0.5f);  // its opening animation
        engine::Canvas::LayoutAndDraw(nullptr);
        if (auto* hero = dynamic_cast<PopupNewCharacter*>(popups.GetPopup(PopupID::PopupNewCharacter)))
            at.cool = Centre(hero->btnCool.get());
        engine::SceneManager::UnloadAll();
        return at;
    }
};

std::string Line(double time, const char* action, Vec2 at) {
    return std::to_string(time) + " " + action + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
           "\n";
}

}  // namespace

TEST_F(MergeRun, TwoBoughtUnitsMergedBeforeAWonBattleStayMergedInTheSavedFormation) {
    const Places at = Ask();
    ASSERT_FALSE(at.firstSlot == at.secondSlot);

    const fs::path data = dir / "data";
    const RunResult first = RunGame("--headless --seed 4 --seconds 1 --data-dir " + data.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const RunResult gold =
        RunProgram("savetool", "set Gold " + std::to_string(kGold) + " --data-dir " + data.string());
    ASSERT_EQ(gold.exitCode, 0) << gold.output;

    // The battle scene is up by 9 s. Two purchases, a drag in small steps, "Cool" on the new hero the
    // merge made, the Battle button.
    const fs::path script = dir / "merge.txt";
    std::ofstream out(script);
    out << Line(9.0, "tap", at.buyMeele) << Line(9.4, "tap", at.buyMeele) << Line(10.0, "down", at.first);
    for (int i = 1; i <= 10; ++i)
        out << Line(10.0 + i * 0.03, "move",
                    at.first + (at.second - at.first) * (static_cast<float>(i) / 10));
    out << Line(10.4, "up", at.second) << Line(11.0, "tap", at.cool) << Line(11.8, "tap", at.battle);
    out.close();

    const RunResult run = RunGame("--headless --seed 4 --seconds 40 --data-dir " + data.string() +
                                  " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Merge Danh_Gan_1 -> Danh_Gan_2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level_start 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level_win 0"), std::string::npos) << run.output;

    const RunResult show = RunProgram("savetool", "show --data-dir " + data.string());
    ASSERT_EQ(show.exitCode, 0) << show.output;
    const nlohmann::json profile = nlohmann::json::parse(show.output.substr(show.output.find('{')));
    const nlohmann::json& formation = profile.at("doiHinh");
    const nlohmann::json& ids = formation.at("quanIDs");
    const nlohmann::json& slots = formation.at("quanSlots");
    ASSERT_EQ(ids.size(), slots.size());
    int merged = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int2 pos{slots[i].at("x").get<int>(), slots[i].at("y").get<int>()};
        EXPECT_FALSE(pos == at.firstSlot) << "the dragged unit's slot is empty";
        if (ids[i] == "Danh_Gan_2") {
            ++merged;
            EXPECT_TRUE(pos == at.secondSlot) << "the merged unit stands where the drag ended";
        }
    }
    EXPECT_EQ(merged, 1) << show.output;
    EXPECT_EQ(ids.size(), 3u) << "the two starting units and the merged one";
    EXPECT_GE(profile.at("items").value("PlayingLevel", 0), 1) << "the battle was won";
}
