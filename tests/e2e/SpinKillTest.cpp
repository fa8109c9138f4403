// A run killed at the end of a battle loses none of its reward. The game is run in a child process
// (re-executed, so it starts clean) that wins its first battle and is killed with SIGKILL at a chosen
// moment: while the lucky spin waits for an answer, or after some of the answer's coins have landed.
// The next start of the game pays what had not been saved as paid, exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "ScriptedRun.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "battle/GameScene.h"
#include "engine/core/Log.h"
#include "profile/DataPersistent.h"
#include "profile/User.h"
#include "profile/UserData.h"
#include "profile/UserDataFormat.h"
#include "support/PlatformTestSupport.h"
#include "support/RunGame.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/PopupSpin.h"

namespace fs = std::filesystem;

namespace {

enum class Answer { None, NoThanks, Claim };

struct KillCase {
    const char* name;
    Answer answer;
    int coinsLanded;  // coins of the answer's flight that land before the kill
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

// What the killed run saw, for the run after it.
struct Seen {
    int goldAtSpin = 0;  // when the spin opened: nothing of the reward paid yet
    int due = 0;         // the plain reward, or the multiple a claim chose
    int goldAtKill = 0;
};

PopupSpin* OpenSpin() {
    auto* popups =
        Korvel::Core::PopupManager::HasInstance() ? Korvel::Core::PopupManager::Instance() : nullptr;
    auto* spin = popups ? dynamic_cast<PopupSpin*>(popups->GetPopup(PopupID::PopupSpin)) : nullptr;
    return spin && spin->shown() ? spin : nullptr;
}

// The child: plays to the spin, answers it as the case says and kills itself at the case's moment.
[[noreturn]] void PlayAndDie(const KillCase& c, const fs::path& dir) {
    std::ofstream(dir / "battle.txt") << "9 tap 270 918\n";  // Battle; the first level is won by 21 s
    const CommandLine options = ScriptedRun(dir, "battle.txt", 60);
    std::optional<Seen> seen;
    bool answered = false;
    Game::Run(options, "merge-legion", [&] {
        PressAdClose();  // the claim's video, watched to its end
        User& user = User::Instance();
        PopupSpin* spin = OpenSpin();
        if (!seen) {
            if (!spin) return true;
            seen = Seen{user[ItemID::Gold], spin->reward, 0};
        }
        if (!answered && c.answer != Answer::None) {
            if (!spin) return true;
            answered = true;
            if (c.answer == Answer::NoThanks) {
                spin->OnNoThanks();
            } else {
                spin->OnClaim();  // the needle stops here; the video pays when closed after its second
                seen->due = spin->mulReward;
            }
            if (c.coinsLanded > 0) return true;
        }
        if (user[ItemID::Gold] - seen->goldAtSpin < c.coinsLanded * LuckySpin::kCoinGold) return true;
        seen->goldAtKill = user[ItemID::Gold];
        std::ofstream(dir / "seen.txt") << seen->goldAtSpin << ' ' << seen->due << ' ' << seen->goldAtKill;
        ::raise(SIGKILL);
        return true;
    });
    ::_exit(3);  // the run ended without reaching the moment
}

class SpinKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(SpinKill, TheNextStartPaysWhatHadNotLandedExactlyOnce) {
    const KillCase& c = GetParam();
    // The re-executed child must find the folder its parent made.
    const char* inherited = std::getenv("ML_SPIN_KILL_DIR");
    const fs::path dir = inherited
                             ? fs::path(inherited)
                             : fs::temp_directory_path() / ("ml-e2e-spin-kill-" + std::to_string(::getpid()));
    if (!inherited) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("ML_SPIN_KILL_DIR", dir.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayAndDie(c, dir), ::testing::KilledBySignal(SIGKILL), "");
    ::unsetenv("ML_SPIN_KILL_DIR");

    Seen seen;
    std::ifstream(dir / "seen.txt") >> seen.goldAtSpin >> seen.due >> seen.goldAtKill;
    ASSERT_GT(seen.due, 0) << "the child reached its moment";
    EXPECT_EQ(seen.goldAtKill, seen.goldAtSpin + c.coinsLanded * LuckySpin::kCoinGold)
        << "only the landed coins were paid before the kill";
    const auto stored = [&] {
        const std::string bytes = engine::test::ReadFile(dir / "data" / "UserDataPath");
        return DataPersistent::Decode<UserData>(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    // The flight saves once, at its end: cut short, the file holds the answer and none of its coins.
    EXPECT_EQ(stored().unpaidReward, seen.due) << "the answer kept in the profile";
    EXPECT_EQ(stored().items.at(ItemID::Gold), seen.goldAtSpin)
        << "no landed coin stored without its owed part";
    EXPECT_EQ(stored().items.at(ItemID::PlayingLevel), 1) << "the win was counted";

    const RunResult next = RunGame("--no-render --frames 5 --data-dir " + (dir / "data").string());
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("Paying the last battle's unpaid reward"), std::string::npos) << next.output;
    EXPECT_EQ(stored().items.at(ItemID::Gold), seen.goldAtSpin + seen.due) << "the whole reward, once";
    EXPECT_EQ(stored().unpaidReward, 0);

    const RunResult after = RunGame("--no-render --frames 5 --data-dir " + (dir / "data").string());
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(stored().items.at(ItemID::Gold), seen.goldAtSpin + seen.due) << "not paid a second time";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Moments, SpinKill,
                         ::testing::Values(KillCase{"SpinOpenNoAnswer", Answer::None, 0},
                                           KillCase{"NoThanksBeforeAnyCoin", Answer::NoThanks, 0},
                                           KillCase{"NoThanksAfterFourCoins", Answer::NoThanks, 4},
                                           KillCase{"ClaimAfterThreeCoins", Answer::Claim, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
