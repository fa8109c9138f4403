// The simulator's campaign, on which the level curve is fitted: modelled players through the first
// levels, each with a profile of its own that the next invocation can carry on from.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "data/ItemID.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "profile/UserSkill.h"
#include "support/PlatformTestSupport.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

struct SimulateRun : ::testing::Test {
    const ScratchFolder scratch{"ml-e2e-simulate"};
    const fs::path& dir = scratch.path;

    // The per-level figures of one invocation.
    nlohmann::json Run(const std::string& arguments) {
        const fs::path out = dir / "figures.json";
        fs::remove(out);
        const RunResult run = RunProgram("simulate", arguments + " --json " + out.string());
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
        std::ifstream in(out);
        const nlohmann::json figures = nlohmann::json::parse(in, nullptr, false);
        return figures.is_object() ? figures["levels"] : nlohmann::json::array();
    }

    // Every file under `folder` with its bytes.
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                out[fs::relative(entry.path(), folder).string()] = bytes.str();
            }
        return out;
    }
};

}  // namespace

TEST_F(SimulateRun, TheCampaignPlayerWinsTheFirstLevels) {
    // The first ten levels are there to be won: a new player loses one of them seldom, and never
    // for long.
    const nlohmann::json levels = Run("--to 9 --runs 4 --seed 11");
    ASSERT_EQ(levels.size(), 10u) << levels.dump(1);
    int firstWins = 0, arrivals = 0;
    for (const nlohmann::json& level : levels) {
        EXPECT_EQ(level["runs"], 4) << level.dump();
        EXPECT_EQ(level["stuck"], 0) << level.dump();
        EXPECT_LE(level["battles"].get<int>(), 6) << "more than two lost battles at " << level.dump();
        firstWins += level["firstWins"].get<int>();
        arrivals += level["runs"].get<int>();
    }
    EXPECT_GE(firstWins * 10, arrivals * 9) << firstWins << " of " << arrivals << " first tries won";
}

TEST_F(SimulateRun, ABadCommandLineIsRefusedWithItsReason) {
    struct Case {
        const char* arguments;
        const char* reason;  // part of what the refusal says
    };
    const Case cases[] = {
        {"", "give --to B"},
        {"--to 3 --level 3 --states x", "give --to B"},
        {"--to -1", "give --to B"},
        {"--level 3", "give --to B"},  // a probe needs the saved runs
        {"--to 3 --formation Danh_Gan_1@2,2", "give --to B"},
        {"--to 3 --battles 2", "give --to B"},
        {"--to 3 --runs 0", "--runs"},
        {"--to 3 --spin-video 1.5", "--spin-video"},
        {"--to 3 --merge-up-to 11", "--merge-up-to"},
        {"--to three", "--to"},
        {"--to 3 --bogus", "--bogus"},
        {"--level 3 --formation Gold@1,1", "\"Gold\" is not a unit"},
        {"--level 3 --formation Danh_Gan_1@2,3", "not on the player's side"},
        {"--level 3 --formation Danh_Gan_1@5,0", "not on the player's side"},
        {"--level 3 --formation Danh_Gan_1@-1,0", "not on the player's side"},
        {"--level 3 --formation Danh_Gan_1@2,1x", "no whole-number x,y"},
        {"--level 3 --formation Danh_Gan_1@2", "is not ID@x,y"},
        {"--level 3 --formation 'Danh_Gan_1@2,2 Danh_Xa_1@2,2'", "two units on 2,2"},
        {"--level 3 --formation ''", "no unit"},
        {"--level 3 --states " ML_ASSETS_DIR, "no run-0"},
        {"--level 3 --runs 2 --states " ML_ASSETS_DIR, "no run-0"},  // named runs that are not there
        {"--level 3 --first-run 5 --states " ML_ASSETS_DIR, "no run-5"},
        {"--to 3 --first-run -1", "--first-run"},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / "figures.json";
        fs::remove(out);
        const RunResult run = RunProgram("simulate", std::string(c.arguments) + " --json " + out.string());
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(fs::exists(out)) << c.arguments << ": figures of a refused run";
    }
}

TEST_F(SimulateRun, TheSameSeedPlaysTheSameCampaign) {
    const nlohmann::json one = Run("--to 6 --runs 3 --seed 5");
    ASSERT_EQ(one.size(), 7u) << one.dump(1);
    EXPECT_EQ(Run("--to 6 --runs 3 --seed 5"), one);
    EXPECT_NE(Run("--to 6 --runs 3 --seed 6"), one) << "another seed, other spins and battles";
}

TEST_F(SimulateRun, RunsCarriedOnFromTheirFoldersPlayAsInOneGo) {
    const nlohmann::json whole = Run("--to 6 --runs 3 --seed 5");
    const std::string states = " --seed 5 --states " + (dir / "runs").string();
    const nlohmann::json first = Run("--to 2 --runs 3" + states);
    const nlohmann::json rest = Run("--to 6" + states);
    ASSERT_EQ(whole.size(), 7u);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(rest.size(), 4u) << "the runs go on from level 3";
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(level < 3 ? first[level] : rest[level - 3], whole[level]) << "level " << level;
}

TEST_F(SimulateRun, AProbeKeepsNothingAndTheFormationOnlyGrows) {
    const std::string states = " --seed 5 --states " + (dir / "runs").string();
    const nlohmann::json played = Run("--to 5 --runs 3" + states);
    const auto before = Files(dir / "runs");
    const nlohmann::json probe = Run("--level 6 --battles 2" + states);
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0]["battles"], 6) << "two first tries of each of the three runs";
    EXPECT_EQ(Files(dir / "runs"), before) << "a probe fights from copies of the runs";

    // Units are never lost: what the formation is worth on arrival never falls from level to level.
    double worth = 0;
    for (const nlohmann::json& level : played) {
        EXPECT_EQ(level["runs"], 3) << level.dump();
        EXPECT_GE(level["worth"].get<double>(), worth) << level.dump();
        worth = level["worth"];
    }
}

TEST_F(SimulateRun, AllTheGoldGoesOnUpgradesOnlyOnceTheBoardIsFull) {
    // A player who merges nothing fills the 15 slots within the first levels; from then on all the
    // gold buys hero levels and skill upgrades instead of piling up. While a slot is free only the
    // share of the gold kept for upgrades goes on them, with or without --keep-gold.
    const nlohmann::json spending = Run("--to 7 --runs 1 --seed 5 --merge-up-to 1");
    const nlohmann::json keeping = Run("--to 7 --runs 1 --seed 5 --merge-up-to 1 --keep-gold");
    ASSERT_EQ(spending.size(), 8u);
    ASSERT_EQ(keeping.size(), 8u);
    int fullSince = -1;  // the first arrival with every slot taken
    for (int level = 0; level <= 7 && fullSince < 0; ++level)
        if (keeping[level]["worth"].get<double>() >= 15) fullSince = level;
    ASSERT_GE(fullSince, 0) << keeping.dump(1);
    for (int level = 0; level <= 7; ++level) {
        if (level < fullSince)
            EXPECT_EQ(spending[level], keeping[level]) << "level " << level << ", slots still free";
        else if (level == fullSince)  // the upgrades come before its battle, after the arrival
            EXPECT_EQ(spending[level]["gold"], keeping[level]["gold"]) << "level " << level;
        else
            EXPECT_LT(spending[level]["gold"].get<double>(), keeping[level]["gold"].get<double>())
                << "level " << level << ", the board full since " << fullSince;
    }
    ASSERT_LT(fullSince, 6) << "too few levels with the board full to tell";

    // A player who merges keeps slots free through these levels: the same campaign either way.
    EXPECT_EQ(Run("--to 6 --runs 3 --seed 5"), Run("--to 6 --runs 3 --seed 5 --keep-gold"));
}

TEST_F(SimulateRun, ThePlayerNeverFillsTheLastSlotWithAUnitThatCannotMerge) {
    // Fourteen units and no pair: a ranged unit on the last slot would leave a full board that can
    // never take another unit, so the player pays more for the melee one, which merges up to tier 8.
    const fs::path states = dir / "runs";
    Run("--to 11 --runs 1 --seed 3 --states " + states.string());
    const engine::test::LogCapture quiet;  // the profile written here, as the card screen would
    Session::Reset();
    engine::PersistentData::SetFolder(states / "run-0");
    User& user = User::Instance();
    user.ResetForTests();
    user.Init();
    DoiHinh& formation = user.doiHinh();
    formation = {};
    for (int tier = 1; tier <= 7; ++tier)
        for (const std::string& id :
             {"Danh_Gan_" + std::to_string(tier), "Danh_Xa_" + std::to_string(tier + 1)}) {
            const int slot = static_cast<int>(formation.quanIDs.size());
            formation.quanIDs.push_back(*ParseItemID(id));
            formation.quanSlots.push_back({slot % 5, slot / 5});
        }
    user.Set(ItemID::Gold, 600);
    user.SetGoldBuyMeele(600);
    user.SetGoldBuyRange(500);
    user.Save();
    user.ResetForTests();
    engine::PersistentData::Reset();
    Session::Reset();

    Run("--to 12 --max-tries 1 --seed 3 --states " + states.string());
    const RunResult show = RunProgram("savetool", "show --data-dir " + (states / "run-0").string());
    ASSERT_EQ(show.exitCode, 0) << show.output;
    const nlohmann::json ids = nlohmann::json::parse(show.output, nullptr, false)["doiHinh"]["quanIDs"];
    ASSERT_TRUE(ids.is_array()) << show.output;
    EXPECT_LT(ids.size(), 15u) << ids.dump();
    EXPECT_TRUE(std::ranges::find(ids, "Danh_Gan_8") != ids.end()) << ids.dump();
}

TEST_F(SimulateRun, BetweenBattlesThePlayerSpendsByTheGamesRules) {
    // One preparation (level 12, one try) from a profile set up as each case says: every melee hero
    // at level 1 of 5, CAB unlocked at level 1 for 1000 gold, ICE at the top level, one unit on the
    // board (so no run of purchases fills it), the gold given, and all the gold earned so far open
    // to upgrades (--upgrade-share 1, unless the case says otherwise). What the hero and skill records
    // hold afterwards shows which steps were bought and how they were paid.
    struct Hero {
        const char* id;
        int level, cap, stars;
    };
    struct Case {
        const char* name;
        const char* flags;
        int gold;
        int cabPrice = 1000;
        bool skillsLocked = false;  // CAB and ICE locked, no video watched yet
        std::vector<Hero> heroes;   // set before the preparation
        // Afterwards:
        int cabLevel = 1, cabPriceAfter = 1000;
        std::vector<Hero> heroesAfter;
    };
    const Case cases[] = {
        {"gold short of every step: the cheapest skill takes a video for ten levels at the same price",
         "--skill-video 1",
         500,
         1000,
         false,
         {},
         11,
         1000,
         {{"Danh_Gan_1", 1, 5, 0}}},
        {"gold for one step: the cheaper, a skill upgrade, whose price then rises by a fifth of the base",
         "--skill-video 0",
         1500,
         1000,
         false,
         {},
         2,
         1200,
         {{"Danh_Gan_1", 1, 5, 0}}},
        {"a hero level cheaper than the skill: the hero rises one level at its price, 1000 + 2 x 200",
         "--skill-video 0",
         2000,
         5000,
         false,
         {},
         1,
         5000,
         {{"Danh_Gan_1", 2, 5, 0}}},
        {"the steps in price order while the gold lasts: 1400 and 1600 on the hero, then the skill's 1700 "
         "before the hero's 1800",
         "--skill-video 0",
         5000,
         1700,
         false,
         {},
         2,
         1900,
         {{"Danh_Gan_1", 3, 5, 0}}},
        {"a hero at its level cap evolves for nothing: five more levels, one star",
         "--skill-video 0",
         0,
         1000,
         false,
         {{"Danh_Gan_2", 5, 5, 0}},
         1,
         1000,
         {{"Danh_Gan_2", 5, 10, 1}}},
        {"a hero at the top level stays",
         "--skill-video 0",
         0,
         1000,
         false,
         {{"Danh_Gan_2", 10, 10, 1}},
         1,
         1000,
         {{"Danh_Gan_2", 10, 10, 1}}},
        {"--no-heroes: no hero level or evolution, however cheap",
         "--skill-video 0 --no-heroes",
         2000,
         5000,
         false,
         {{"Danh_Gan_2", 5, 5, 0}},
         1,
         5000,
         {{"Danh_Gan_1", 1, 5, 0}, {"Danh_Gan_2", 5, 5, 0}}},
        {"no share of the gold for upgrades: nothing bought, and no video while the gold covers the price",
         "--skill-video 1 --upgrade-share 0",
         5000,
         1000,
         false,
         {},
         1,
         1000,
         {{"Danh_Gan_1", 1, 5, 0}}},
        {"the skills whose level has come are unlocked for their videos first, and upgraded",
         "--skill-video 0",
         1500,
         1000,
         true,
         {},
         2,
         1200,
         {{"Danh_Gan_1", 1, 5, 0}}},
    };
    const fs::path base = dir / "base";
    Run("--to 11 --runs 1 --seed 3 --states " + base.string());
    ASSERT_TRUE(fs::exists(base / "run-0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path states = dir / "case";
        fs::remove_all(states);
        fs::copy(base, states, fs::copy_options::recursive);
        {
            const engine::test::LogCapture quiet;  // the profile written here, as the screens would
            Session::Reset();
            engine::PersistentData::SetFolder(states / "run-0");
            User& user = User::Instance();
            user.ResetForTests();
            user.Init();
            ASSERT_EQ(user[ItemID::PlayingLevel], 12);
            for (int tier = 1; tier <= 10; ++tier) {
                UserHero* hero = user.GetHero(*ParseItemID("Danh_Gan_" + std::to_string(tier)));
                ASSERT_NE(hero, nullptr);
                hero->level = 1;
                hero->curMaxLevel = 5;
                hero->upStarCount = 0;
            }
            for (const Hero& h : c.heroes) {
                UserHero* hero = user.GetHero(*ParseItemID(h.id));
                hero->unlocked = true;
                hero->level = h.level;
                hero->curMaxLevel = h.cap;
                hero->upStarCount = h.stars;
            }
            for (const auto& [id, level] : {std::pair{ItemID::CAB, 1}, {ItemID::ICE, 100}}) {
                UserSkill* skill = user.GetSkill(id);
                skill->unlocked = !c.skillsLocked;
                skill->adsWatched = c.skillsLocked ? 0 : skill->AdsToUnlock();
                skill->currentLevel = level;
                skill->goldUpgrade = id == ItemID::CAB ? c.cabPrice : 2000;
            }
            for (const ItemID id : {ItemID::BALL, ItemID::GUN}) *user.GetSkill(id) = UserSkill(id);
            user.SetNextSkill(1);
            user.doiHinh() = {};
            user.doiHinh().quanIDs.push_back(ItemID::Danh_Gan_1);
            user.doiHinh().quanSlots.push_back({2, 2});
            user.Set(ItemID::Gold, c.gold);
            user.Save();
            user.ResetForTests();
            engine::PersistentData::Reset();
            Session::Reset();
        }
        const std::string share =
            std::string(c.flags).find("--upgrade-share") == std::string::npos ? " --upgrade-share 1" : "";
        Run("--to 12 --max-tries 1 --keep-gold --seed 3 --states " + states.string() + " " + c.flags + share);
        const RunResult show = RunProgram("savetool", "show --data-dir " + (states / "run-0").string());
        ASSERT_EQ(show.exitCode, 0) << show.output;
        const nlohmann::json profile = nlohmann::json::parse(show.output, nullptr, false);
        ASSERT_TRUE(profile.is_object()) << show.output;
        const auto record = [&](const char* list, const std::string& id) {
            for (const nlohmann::json& r : profile[list])
                if (r["id"] == id) return r;
            return nlohmann::json();
        };
        const nlohmann::json cab = record("skills", "CAB");
        EXPECT_EQ(cab["currentLevel"], c.cabLevel) << cab.dump();
        EXPECT_EQ(cab["goldUpgrade"], c.cabPriceAfter) << cab.dump();
        for (const Hero& h : c.heroesAfter) {
            const nlohmann::json hero = record("heroes", h.id);
            EXPECT_EQ(hero["level"], h.level) << hero.dump();
            EXPECT_EQ(hero["curMaxLevel"], h.cap) << hero.dump();
            EXPECT_EQ(hero["upStarCount"], h.stars) << hero.dump();
        }
        if (c.skillsLocked) {
            // CAB (from level 5) and ICE (from 10) for one and two videos, ICE selected as the last
            // unlocked; BALL (from 15) still waits for its level.
            EXPECT_EQ(record("skills", "CAB")["adsWatched"], 1);
            EXPECT_EQ(record("skills", "ICE")["adsWatched"], 2);
            EXPECT_EQ(record("skills", "ICE")["unlocked"], true);
            EXPECT_EQ(record("skills", "BALL")["unlocked"], false);
            EXPECT_EQ(record("skills", "BALL")["adsWatched"], 0);
            EXPECT_EQ(profile["nextSkill"], 3);
            EXPECT_EQ(profile["_usingSkill"], "ICE");
        }
    }
}

TEST_F(SimulateRun, EveryShippedBonusLevelIsWonByItsMergeLine) {
    // The line makes the unit of the chain's length as its tier, and every hit a unit takes
    // restarts its hit reaction: enemies sized for a higher tier, or a crowd, would beat it.
    std::ifstream in(fs::path(ML_ASSETS_DIR) / "data/Managers/GridCreator.json");
    const nlohmann::json registry = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(registry.is_object());
    ASSERT_FALSE(registry["levelBonusDatas"].empty());
    for (const nlohmann::json& entry : registry["levelBonusDatas"]) {
        const int level = entry["level"];
        const nlohmann::json figures = Run("--bonus " + std::to_string(level) + " --seed 1");
        ASSERT_EQ(figures.size(), 1u) << level;
        EXPECT_EQ(figures[0]["wins"], 1) << "bonus level " << level << ": " << figures[0].dump();
    }
}

TEST_F(SimulateRun, AStoppedSimulatorLeavesNoScratchFolderBehind) {
    // A level fit stopped by hand (Ctrl-C) or by its driver (SIGTERM) must not leave a scratch
    // profile per process in the temporary folder: they pile up over a fit's thousands of runs.
    for (const int signal : {SIGINT, SIGTERM}) {
        const fs::path tmp = dir / ("tmp-" + std::to_string(signal));
        fs::create_directories(tmp);
        const std::string program = (fs::path(ML_TEST_BIN_DIR) / "simulate").string();
        const std::string tmpdir = "TMPDIR=" + tmp.string();
        char* const argv[] = {
            const_cast<char*>(program.c_str()), const_cast<char*>("--to"), const_cast<char*>("59"),
            const_cast<char*>("--runs"),        const_cast<char*>("4"),    nullptr};
        std::vector<char*> envp;  // ours, with the temporary folder moved
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) envp.push_back(*e);
        envp.push_back(const_cast<char*>(tmpdir.c_str()));
        envp.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Wait for its first battle: the new profile's folder is there.
        bool started = false;
        for (int i = 0; i < 600 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            started = !engine::test::TempFolder::List(tmp).empty();
        }
        EXPECT_TRUE(started) << "signal " << signal << ": no scratch folder appeared";
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "signal " << signal << ", status " << status;
        EXPECT_EQ(engine::test::TempFolder::List(tmp), std::vector<std::string>{}) << "signal " << signal;
    }
}

TEST_F(SimulateRun, RunsSplitOverProcessesPlayAsInOne) {
    // The level fit hands a campaign's runs to several processes (--first-run): each run must play
    // as it does among all the others, whatever ran before it in its process.
    const std::string seed = " --seed 5 --states ";
    const nlohmann::json whole = Run("--to 5 --runs 4" + seed + (dir / "whole").string());
    const nlohmann::json first = Run("--to 5 --runs 2" + seed + (dir / "split").string());
    const nlohmann::json second = Run("--to 5 --first-run 2 --runs 2" + seed + (dir / "split").string());
    ASSERT_EQ(whole.size(), 6u);
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 6u);
    for (size_t level = 0; level < whole.size(); ++level) {
        for (const char* count : {"runs", "battles", "wins", "firstWins", "stuck"})
            EXPECT_EQ(first[level][count].get<int>() + second[level][count].get<int>(),
                      whole[level][count].get<int>())
                << count << " at level " << level;
        // Means: of the arrivals (gold, worth) or of the battles (seconds).
        for (const auto& [mean, over] :
             {std::pair{"gold", "runs"}, {"worth", "runs"}, {"seconds", "battles"}}) {
            const auto sum = [&](const nlohmann::json& f) {
                return f[level][mean].get<double>() * f[level][over].get<double>();
            };
            EXPECT_NEAR(sum(first) + sum(second), sum(whole), 1e-6 * (1 + sum(whole)))
                << mean << " at level " << level;
        }
    }
    // A probe split the same way.
    const nlohmann::json probe = Run("--level 6 --battles 2" + seed + (dir / "whole").string());
    const nlohmann::json tail = Run("--level 6 --battles 2 --first-run 3" + seed + (dir / "whole").string());
    const nlohmann::json head = Run("--level 6 --battles 2 --runs 3" + seed + (dir / "whole").string());
    ASSERT_EQ(probe.size(), 1u);
    ASSERT_EQ(head.size(), 1u);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0]["battles"], 2) << "run-3 alone, twice";
    EXPECT_EQ(head[0]["firstWins"].get<int>() + tail[0]["firstWins"].get<int>(),
              probe[0]["firstWins"].get<int>());
}
