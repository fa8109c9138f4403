// simulate: battles without drawing, stepped frame by frame at 60 frames a second through the real
// battle scene (board, formations, units, decision). Either one level against a given formation, or
// a range of levels against the formation a player who won every earlier level could afford then.
// Prints, per level, the win rate, the mean battle length in game seconds and the mean survivors.
//
//     simulate --level 4 --formation "Danh_Gan_3@2,2 Danh_Xa_2@4,0" --battles 50
//     simulate --from 0 --to 20 --battles 20 --seed 1 --spend 0.8 --unmerged 1
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/Session.h"
#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "engine/app/Frame.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/User.h"

namespace {

constexpr float kStep = 1 / 60.f;
constexpr float kMaxBattle = 180;  // game seconds; a battle still running then counts as a draw
constexpr int kBaseGold = 288, kGoldInc = 128, kStartGold = 512;
constexpr int kTiers = 10;

struct Unit {
    bool ranged;
    int tier;  // 0 for tier one
};

ItemID IdOf(const Unit& u) {
    return static_cast<ItemID>(
        (u.ranged ? static_cast<int>(ItemID::Danh_Xa_1) : static_cast<int>(ItemID::Danh_Gan_1)) + u.tier);
}

// Gold of a player who has won levels 0 to level - 1, without the random parts of the rewards.
long long GoldBefore(int level) {
    long long gold = kStartGold;
    for (int n = 1; n <= level; ++n) gold += n * 500LL + 800;
    return gold;
}

// Merges equal units until none pair up, as a player merging everything would.
void MergeAll(std::vector<Unit>& units) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < units.size() && !merged; ++i)
            for (size_t j = i + 1; j < units.size() && !merged; ++j)
                if (units[i].ranged == units[j].ranged && units[i].tier == units[j].tier &&
                    units[i].tier + 1 < kTiers) {
                    ++units[i].tier;
                    units.erase(units.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
}

struct Economy {
    double spend = 0.8;  // share of the rewards that goes on units; the rest buys heroes and skills
    int unmerged = 1;    // latest purchases of each kind still waiting for their partner
};

// The new profile's two units, then tier-one purchases from the spent share of the rewards at the
// rising price of each kind, the cheaper kind first (melee on ties), merging as it goes and never
// more than the 15 player slots. A real player is a purchase or two behind on merging, which costs
// no strength but takes slots and leaves weak units to soak the first hits.
std::vector<Unit> Affordable(int level, const Economy& economy) {
    std::vector<Unit> units{{true, 0}, {false, 0}};
    long long gold = static_cast<long long>(economy.spend * static_cast<double>(GoldBefore(level)));
    long long melee = kBaseGold, ranged = kBaseGold;
    int boughtMelee = 0, boughtRanged = 0;
    while (true) {
        const bool buyRanged = ranged < melee;
        long long& price = buyRanged ? ranged : melee;
        if (gold < price) break;
        units.push_back({buyRanged, 0});
        MergeAll(units);
        if (units.size() > 15) {
            units.pop_back();
            break;
        }
        gold -= price;
        price += kGoldInc;
        ++(buyRanged ? boughtRanged : boughtMelee);
    }
    // Take the latest purchases back out of the merged line and stand them beside it.
    for (const bool ranged : {false, true}) {
        std::vector<Unit> rebuilt, others;
        long long count = 0;  // the kind's line as a count of tier-one units
        for (const Unit& u : units)
            if (u.ranged == ranged)
                count += 1LL << u.tier;
            else
                others.push_back(u);
        const long long held = std::min<long long>(economy.unmerged, ranged ? boughtRanged : boughtMelee);
        for (int t = 0; t < kTiers; ++t)
            if ((count - held) >> t & 1) rebuilt.push_back({ranged, t});
        for (long long j = 0; j < held; ++j) rebuilt.push_back({ranged, 0});
        if (others.size() + rebuilt.size() > 15) continue;
        units = others;
        units.insert(units.end(), rebuilt.begin(), rebuilt.end());
    }
    return units;
}

// Melee to the front rows (2, then 1, then 0), ranged to the back (0, then 1, then 2), strongest first.
DoiHinh Place(std::vector<Unit> units) {
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.tier > b.tier; });
    bool taken[5][3] = {};
    DoiHinh formation;
    for (const Unit& u : units) {
        const int rows[3] = {u.ranged ? 0 : 2, 1, u.ranged ? 2 : 0};
        bool placed = false;
        for (int row : rows)
            for (int x : {2, 1, 3, 0, 4})
                if (!placed && !taken[x][row]) {
                    taken[x][row] = placed = true;
                    formation.quanIDs.push_back(IdOf(u));
                    formation.quanSlots.push_back({x, row});
                }
    }
    return formation;
}

// "Danh_Gan_3@2,2 Danh_Xa_2@4,0"
std::optional<DoiHinh> ParseFormation(const std::string& text) {
    DoiHinh formation;
    std::istringstream in(text);
    for (std::string entry; in >> entry;) {
        const auto at = entry.find('@'), comma = entry.find(',');
        if (at == std::string::npos || comma == std::string::npos || comma < at) return std::nullopt;
        const auto id = ParseItemID(entry.substr(0, at));
        if (!id) return std::nullopt;
        try {
            formation.quanIDs.push_back(*id);
            formation.quanSlots.push_back(
                {std::stoi(entry.substr(at + 1, comma - at - 1)), std::stoi(entry.substr(comma + 1))});
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return formation;
}

std::string Describe(const DoiHinh& formation) {
    std::string out;
    for (size_t i = 0; i < formation.quanIDs.size(); ++i)
        out += (i ? " " : "") + ToString(formation.quanIDs[i]) + "@" +
               std::to_string(formation.quanSlots[i].x) + "," + std::to_string(formation.quanSlots[i].y);
    return out;
}

struct Outcome {
    GameState end;
    float seconds;
    int playerLeft, enemyLeft;
};

Outcome Battle(int level, const DoiHinh& formation) {
    User& user = User::Instance();
    user.Set(ItemID::PlayingLevel, level);
    user.doiHinh() = formation;
    engine::SceneManager::LoadSceneNow("GameScene");
    engine::Frame::Step(kStep);
    GameScene* screen = GameScene::main();
    GameManager* manager = GameManager::Instance();
    if (!screen || !manager) return {GameState::Prepare, 0, 0, 0};
    screen->OnStart();
    int frames = 0;
    while (manager->state() == GameState::Playing && frames * kStep < kMaxBattle) {
        engine::Frame::Step(kStep);
        ++frames;
    }
    return {manager->state(), frames * kStep, GameManager::LivingUnits(CharacterSide::Player),
            GameManager::LivingUnits(CharacterSide::Enemy)};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Battles without drawing: win rate, battle length and survivors per level");
    std::optional<int> level, from, to;
    std::string formationText;
    int battles = 20;
    Economy economy;
    std::uint64_t seed = 1;
    app.add_option("--level", level, "one level (counted from 0)");
    app.add_option("--formation", formationText,
                   "the player's units, \"ID@x,y ...\" (default: what the economy affords)");
    app.add_option("--from", from, "first level of a range");
    app.add_option("--to", to, "last level of a range");
    app.add_option("--battles", battles, "battles per level")->check(CLI::Range(1, 100000));
    app.add_option("--spend", economy.spend, "share of the rewards spent on units")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--unmerged", economy.unmerged, "latest purchases of each kind left unmerged")
        ->check(CLI::Range(0, 4));
    app.add_option("--seed", seed, "seed of the first battle; each later battle adds 1");
    CLI11_PARSE(app, argc, argv);
    if (level.has_value() == (from.has_value() || to.has_value()) || from.has_value() != to.has_value() ||
        (from && *from > *to) || (level && *level < 0) || (from && *from < 0)) {
        std::fprintf(stderr, "simulate: give --level N, or --from A --to B with 0 <= A <= B\n");
        return 2;
    }
    std::optional<DoiHinh> given;
    if (!formationText.empty() && !(given = ParseFormation(formationText))) {
        std::fprintf(stderr, "simulate: cannot read the formation \"%s\" (ID@x,y separated by spaces)\n",
                     formationText.c_str());
        return 2;
    }

    const std::filesystem::path assets = engine::Assets::FindDefaultRoot(argv[0]);
    if (assets.empty()) {
        std::fprintf(stderr, "simulate: content folder not found\n");
        return 1;
    }
    engine::Assets::SetRoot(assets);
    // A scratch profile: a simulation never touches the player's saved game.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ml-simulate-" + std::to_string(::getpid()));
    engine::PersistentData::SetFolder(data);
    engine::PersistentData::Prepare();
    engine::AtomicFile::SetSyncEnabled(false);
    engine::Log::SetQuiet(true);
    PhysicsLayers::Register();
    User::Instance().Init();
    GameScene::unitOptions = {false, false};
    engine::SceneManager::Register("GameScene", GameScene::Build);

    std::printf("%5s %6s %7s %8s %9s %9s  %s\n", "level", "wins", "draws", "seconds", "survivors",
                "enemyLeft", "formation");
    const int first = level ? *level : *from, last = level ? *level : *to;
    for (int lv = first; lv <= last; ++lv) {
        const DoiHinh formation = given ? *given : Place(Affordable(lv, economy));
        int wins = 0, draws = 0, survivors = 0, enemyLeft = 0;
        double seconds = 0;
        for (int b = 0; b < battles; ++b) {
            Session::Reset(seed + static_cast<std::uint64_t>(b));  // each battle as in a new process
            const Outcome o = Battle(lv, formation);
            wins += o.end == GameState::Win;
            draws += o.end == GameState::Playing;
            survivors += o.playerLeft;
            enemyLeft += o.enemyLeft;
            seconds += o.seconds;
        }
        std::printf("%5d %5.0f%% %7d %8.1f %9.2f %9.2f  %s\n", lv + 1, 100.0 * wins / battles, draws,
                    seconds / battles, static_cast<double>(survivors) / battles,
                    static_cast<double>(enemyLeft) / battles, Describe(formation).c_str());
    }
    engine::SceneManager::UnloadAll();
    std::filesystem::remove_all(data);
    return 0;
}
