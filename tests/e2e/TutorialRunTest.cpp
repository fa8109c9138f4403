// A new player follows the hand, end to end: the built game from its start-up scene, headless, on
// a fresh profile, played only by an input script that taps (or drags) where the tutorial's log
// says the hand points, and closes what the game opens in between (declines the lucky spin, closes
// the new hero). The finished script then plays once more on a new profile with the collector
// running, whose report (tools/events) shows both levels started and won.
// The script is found a step at a time: each round replays the script so far on a fresh profile
// (a run repeats exactly) and stops at the next thing to do, which the next round's script does.
// A run quit in the middle of the first script starts again with no tutorial and nothing locked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ScriptedRun.h"
#include "app/Game.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/LocalCollector.h"
#include "support/RunGame.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupSpin.h"
#include "ui/TutorialManager.h"
#include "units/CharacterHpBar.h"

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kReact = 0.3;  // a player's pause before acting

struct Script {
    std::string text;
    double last = 0;  // when its last action ends

    void Tap(double at, Vec2 p) {
        Line(at, "tap", p);
        last = at;
    }
    void Drag(double at, Vec2 from, Vec2 to) {
        Line(at, "down", from);
        for (int i = 1; i <= 10; ++i)
            Line(at + i * 0.03, "move", from + (to - from) * (static_cast<float>(i) / 10));
        Line(at + 0.4, "up", to);
        last = at + 0.4;
    }
    void Line(double at, const char* action, Vec2 p) {
        std::ostringstream line;
        line << at << ' ' << action << ' ' << p.x << ' ' << p.y << '\n';
        text += line.str();
    }
};

// "Tutorial hand: tap X Y (...)" or "Tutorial hand: drag X Y to X Y (...)".
struct Hand {
    bool drag = false;
    Vec2 at, to;
};
std::optional<Hand> ParseHand(const std::string& line) {
    constexpr std::string_view kPrefix = "Tutorial hand: ";
    if (line.rfind(kPrefix, 0) != 0) return std::nullopt;
    std::istringstream in(line.substr(kPrefix.size()));
    std::string kind, word;
    Hand hand;
    in >> kind >> hand.at.x >> hand.at.y;
    if (kind == "drag") {
        hand.drag = true;
        in >> word >> hand.to.x >> hand.to.y;
    }
    return in ? std::optional<Hand>(hand) : std::nullopt;
}

Vec2 LogicalCentre(const engine::Ref<engine::Button>& button) {
    const auto* rect = button.get() ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? TutorialManager::Logical(rect->ScreenCenter()) : Vec2{};
}

template <class T>
T* ShownPopup(PopupID id) {
    if (!Korvel::Core::PopupManager::HasInstance()) return nullptr;
    auto* popup = dynamic_cast<T*>(Korvel::Core::PopupManager::Instance()->GetPopup(id));
    return popup && popup->shown() ? popup : nullptr;
}

bool Pressable(const engine::Ref<engine::Button>& button) {
    const engine::Button* b = button.get();
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

struct Round {
    std::vector<std::string> log;
    std::vector<std::string> hands;  // the hand's lines, in order
    bool finished = false;           // the goal line was logged
};

// One run of the script on a fresh profile, until `stop` says so (false) or the time runs out;
// its analytics go to `collector` when one is given.
Round Play(const fs::path& dir, const Script& script, double seconds, const std::string& goal,
           const std::function<bool(Round&, double)>& stop, const std::string& collector = {}) {
    fs::remove_all(dir / "data");
    std::ofstream(dir / "follow.txt") << script.text;
    CommandLine options = ScriptedRun(dir, "follow.txt", seconds);
    options.noTutorial = false;
    options.collector = collector;
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    Round round;
    long frames = 0;
    Game::Run(options, "merge-legion", [&] {
        ++frames;
        for (const std::string& line : engine::Log::Captured()) {
            round.log.push_back(line);
            if (line.rfind("Tutorial hand: ", 0) == 0) round.hands.push_back(line);
            if (line.rfind(goal, 0) == 0) round.finished = true;
        }
        engine::Log::ClearCaptured();
        if (round.finished) return false;
        return stop(round, static_cast<double>(frames) * kFrame);
    });
    engine::Log::SetCapture(false);
    engine::Log::SetQuiet(false);
    engine::SceneManager::UnloadAll();
    return round;
}

struct TutorialRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ml-e2e-tutorial-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(TutorialRun, ANewPlayerWinsTheFirstTwoBattlesByFollowingTheHandAndTheCollectorSeesBoth) {
    Script script;
    size_t handsFollowed = 0;
    std::vector<std::string> followed;
    bool won = false;
    std::vector<std::string> log;
    for (int roundNo = 0; roundNo < 16 && !won; ++roundNo) {
        std::optional<Hand> hand;
        Vec2 popupButton{};
        bool popup = false;
        double seen = 0;
        const Round round = Play(dir, script, script.last + 45, "level_win 1", [&](Round& r, double now) {
            if (now < script.last + 0.5) return true;  // what the script already did plays out
            seen = now;
            // The spin is declined: no video stands between the two battles.
            if (auto* spin = ShownPopup<PopupSpin>(PopupID::PopupSpin);
                spin && Pressable(spin->btnNoThanks)) {
                popupButton = LogicalCentre(spin->btnNoThanks);
                popup = true;
            } else if (auto* hero = ShownPopup<PopupNewCharacter>(PopupID::PopupNewCharacter);
                       hero && Pressable(hero->btnCool)) {
                popupButton = LogicalCentre(hero->btnCool);
                popup = true;
            }
            if (popup) return false;
            // The hand is followed once nothing is open over the screen.
            const bool covered = Korvel::Core::PopupManager::HasInstance() &&
                                 Korvel::Core::PopupManager::Instance()->hasPopup();
            if (!covered && r.hands.size() > handsFollowed) {
                hand = ParseHand(r.hands[handsFollowed]);
                return false;
            }
            return true;
        });
        if (round.finished) {
            won = true;
            log = round.log;
            break;
        }
        const double at = std::max(seen, script.last) + kReact + (popup ? 0.5 : 0);
        if (hand) {
            followed.push_back(round.hands[handsFollowed]);
            ++handsFollowed;
            hand->drag ? script.Drag(at, hand->at, hand->to) : script.Tap(at, hand->at);
        } else if (popup) {
            script.Tap(at, popupButton);
        } else {
            std::string tail;
            for (size_t i = round.log.size() > 30 ? round.log.size() - 30 : 0; i < round.log.size(); ++i)
                tail += round.log[i] + "\n";
            ADD_FAILURE() << "nothing to follow after " << script.last << " s:\n" << script.text << tail;
            break;
        }
    }
    EXPECT_TRUE(won) << script.text;
    // The hand's way through both battles: buy, move onto the marked slot, Battle; twice.
    const std::vector<std::string> targets = {"(BtnBuyRange)", "(ChangeMeelePositon)", "(BtnStart)",
                                              "(BtnBuyMeele)", "(ChangeMeelePositon)", "(BtnStart)"};
    ASSERT_EQ(followed.size(), targets.size()) << script.text;
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_NE(followed[i].find(targets[i]), std::string::npos) << followed[i];
    EXPECT_NE(followed[1].find("drag"), std::string::npos);
    for (const char* line :
         {"tutorial_begin", "level_start 0", "level_win 0", "+++++++++++ Complete Tut Level1",
          "level_start 1", "tutorial_complete", "+++++++++++ Complete Tut Level2"})
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind(line, 0) == 0;
        })) << line;
    if (!won) return;

    // The same script on a new profile, the collector listening on a loopback port: played to the
    // second win and two seconds on, so that the last batches are sent before the run closes.
    fs::create_directories(dir / "collector");
    engine::test::LocalCollector collector(dir / "collector", 0, std::chrono::seconds(180));
    ASSERT_TRUE(collector.Listening());
    double wonAt = -1;
    const Round replay = Play(
        dir, script, script.last + 45, "no such line",
        [&](Round& r, double now) {
            if (wonAt < 0 && std::any_of(r.log.begin(), r.log.end(),
                                         [](const std::string& l) { return l.rfind("level_win 1", 0) == 0; }))
                wonAt = now;
            return wonAt < 0 || now < wonAt + 2;
        },
        collector.Url());
    ASSERT_GE(wonAt, 0) << "the replay with the collector did not win the second battle";
    EXPECT_EQ(replay.hands.size(), followed.size()) << "the replay followed the same hand";
    EXPECT_GT(collector.Batches(), 0);

    const fs::path report = dir / "report.json";
    const RunResult events = RunProgram(
        "events", "--db " + (dir / "collector" / "events.sqlite").string() + " --json " + report.string());
    ASSERT_EQ(events.exitCode, 0) << events.output;
    std::ifstream in(report);
    const auto levels = nlohmann::json::parse(in).at("levels");
    ASSERT_GE(levels.size(), 2u) << events.output;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(levels[level].at("level"), level);
        EXPECT_EQ(levels[level].at("starts"), 1) << events.output;
        EXPECT_EQ(levels[level].at("wins"), 1) << events.output;
        EXPECT_EQ(levels[level].at("losses"), 0) << events.output;
    }
}

TEST_F(TutorialRun, AQuitInTheMiddleOfTheFirstScriptStartsAgainUnlockedWithoutATutorial) {
    // The first run buys the ranged unit the hand points at and quits on the board step.
    Script script;
    const Round found = Play(dir, script, 20, "Tutorial hand: ", [](Round&, double) { return true; });
    ASSERT_FALSE(found.hands.empty());
    const std::optional<Hand> first = ParseHand(found.hands.front());
    ASSERT_TRUE(first.has_value());
    script.Tap(8, first->at);
    bool onBoardStep = false;
    std::ofstream(dir / "follow.txt") << script.text;
    CommandLine options = ScriptedRun(dir, "follow.txt", 9.5);
    options.noTutorial = false;
    fs::remove_all(dir / "data");
    Game::Run(options, "merge-legion", [&] {
        if (TutorialManager::HasInstance()) onBoardStep = TutorialManager::Instance()->IsShowning();
        return true;
    });
    engine::SceneManager::UnloadAll();
    ASSERT_TRUE(onBoardStep) << "quit while the veil was up";

    // The second run: the first-level scripts count as done, nothing covers the screen, every
    // button the board needs is there.
    std::ofstream(dir / "none.txt") << "";
    options = ScriptedRun(dir, "none.txt", 12);
    options.noTutorial = false;
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    bool checked = false;
    Game::Run(options, "merge-legion", [&] {
        GameScene* screen = GameScene::main();
        if (!screen || !screen->ready() || !TutorialManager::HasInstance()) return true;
        const TutorialManager& tut = *TutorialManager::Instance();
        EXPECT_FALSE(tut.IsShowning());
        EXPECT_FALSE(tut.blockRaycast->gameObject().activeSelf());
        for (const auto& button : {screen->btnBuyMeele, screen->btnBuyRange, screen->btnPlay})
            EXPECT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name;
        const DoiHinh& formation = User::Instance().doiHinh();
        EXPECT_NE(std::find(formation.quanSlots.begin(), formation.quanSlots.end(), int2{0, 0}),
                  formation.quanSlots.end())
            << "the unit bought before the quit is kept";
        checked = true;
        return false;
    });
    engine::Log::SetCapture(false);
    engine::Log::SetQuiet(false);
    engine::SceneManager::UnloadAll();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(engine::Log::Contains("Tutorial hand: "));
    EXPECT_TRUE(User::Instance().IsCompletedTutID(TutID::Level1));
    EXPECT_TRUE(User::Instance().IsCompletedTutID(TutID::Level2));
}
