// simulate: battles without drawing, stepped frame by frame at 60 frames a second through the real
// battle scene. The main mode is a campaign: modelled players (runs) start from a new profile and
// fight their way through the levels in order, buying, merging and collecting the rewards as a
// player does (Player.h, Campaign.h). Per level it prints how many runs came to it, the win rate of
// all the battles fought there and of the first tries, the mean battle length in game seconds, the
// mean survivors, and what the players brought (gold, the formation's worth in tier-one units).
//
//     simulate --to 59 --runs 24 --seed 1                      a campaign through level 59
//     simulate --to 9 --runs 24 --states DIR                   the same, the profiles kept in DIR/run-K,
//     simulate --to 19 --states DIR                            ... and carried on from there
//     simulate --level 20 --states DIR --battles 4             each saved player's first try at 20
//     simulate --level 4 --formation "Danh_Gan_3@2,2 Danh_Xa_2@4,0" --battles 50   one formation
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "Scratch.h"
#include "app/Session.h"
#include "battle/GameScene.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "data/ItemType.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// A campaign falls back to this count only when --runs is absent and no folder exists for its
// first run; a probe has no such fallback.
constexpr int kDefaultRuns = 24;

// A whole number and nothing else.
std::optional<int> ParseInt(std::string_view text) {
    // from_chars skips no leading space and takes no plus sign, though it does accept a minus.
    // Empty text or a number too large for int comes back as an error, and the end check refuses
    // leftovers such as the x in "3x".
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "Danh_Gan_3@2,2 Danh_Xa_2@4,0": units on the player's side of the board, one to a slot. What is
// wrong with the text goes to `error`.
std::optional<DoiHinh> ParseFormation(const std::string& text, std::string& error) {
    // Entries are checked one at a time and the first bad one ends the parse, so the caller gets
    // either a whole formation or none. A unit is added only after its entry has passed every
    // check, so the duplicate search sees just the entries before it.
    DoiHinh formation;
    std::istringstream in(text);
    for (std::string entry; in >> entry;) {
        // The comma is looked for from the '@' on, so one inside the ID part is not mistaken for
        // the separator. For "Danh_Gan_3@2,2" the '@' is at 10 and the comma at 12, which gives
        // the ID from 0 to 9, x from 11 and y from 13.
        const auto at = entry.find('@'), comma = entry.find(',', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || comma == std::string::npos) {
            error = "\"" + entry + "\" is not ID@x,y";
            return std::nullopt;
        }
        const auto id = ParseItemID(entry.substr(0, at));
        if (!id || !(ItemType::IsMeele(*id) || ItemType::IsRange(*id))) {
            error = "\"" + entry.substr(0, at) + "\" is not a unit";
            return std::nullopt;
        }
        const auto x = ParseInt(std::string_view(entry).substr(at + 1, comma - at - 1));
        // Everything after the first comma counts as y, so "2,2,3" leaves "2,3" here and ParseInt
        // refuses it.
        const auto y = ParseInt(std::string_view(entry).substr(comma + 1));
        if (!x || !y) {
            error = "\"" + entry + "\" has no whole-number x,y";
            return std::nullopt;
        }
        // ParseInt lets negative numbers through, so this check has to come before the slot is
        // stored.
        if (!DoiHinh::OnPlayerSide({*x, *y})) {
            error = "\"" + entry + "\" is not on the player's side (x 0 to " +
                    std::to_string(DoiHinh::kColumns - 1) + ", y 0 to " +
                    std::to_string(DoiHinh::kPlayerRows - 1) + ")";
            return std::nullopt;
        }
        if (std::ranges::find(formation.quanSlots, int2{*x, *y}) != formation.quanSlots.end()) {
            error = "two units on " + std::to_string(*x) + "," + std::to_string(*y);
            return std::nullopt;
        }
        // The two vectors run in parallel: index i in both is the same unit, and Describe reads
        // them that way. Always push to both together.
        formation.quanIDs.push_back(*id);
        formation.quanSlots.push_back({*x, *y});
    }
    // Blank text never enters the loop, so this is where it gets its error; without it the caller
    // would print an empty reason.
    if (formation.quanIDs.empty()) error = "no unit";
    return formation.quanIDs.empty() ? std::nullopt : std::optional(formation);
}

// Writes the same space-separated ID@x,y form that ParseFormation splits, with the units in their
// stored order. An empty formation gives an empty string.
std::string Describe(const DoiHinh& formation) {
    std::string out;
    for (size_t i = 0; i < formation.quanIDs.size(); ++i)
        out += (i ? " " : "") + std::string(ToString(formation.quanIDs[i])) + "@" +
               std::to_string(formation.quanSlots[i].x) + "," + std::to_string(formation.quanSlots[i].y);
    return out;
}

// The run folders of a state folder from run-`first` on: as far as they go, or `runs` of them.
std::vector<fs::path> RunFolders(const fs::path& states, int first, int runs) {
    std::vector<fs::path> out;
    // With a count, the names are made without looking at the disk, so the caller must check them
    // if the folders have to exist. With `runs` at 0 the walk stops at the first gap: run-0, run-1
    // and run-3 from `first` 0 give only two folders.
    for (int k = first; runs > 0 ? k < first + runs : fs::exists(states / ("run-" + std::to_string(k))); ++k)
        out.push_back(states / ("run-" + std::to_string(k)));
    return out;
}

// The 100.0 keeps the division in floating point: 3 of 8 gives 37.5. A whole of 0 gives 0 rather
// than NaN in the table.
double Share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0; }
double Mean(double sum, int count) { return count > 0 ? sum / count : 0; }

// Figures of a battle (win%, seconds, survivors, enemies) are divided by the battles fought, while
// those of a player coming to the level (first%, gold, worth, videos) are divided by the arrivals.
// The header's column widths match the row's, with "%5.1f%%" filling six places, so change both
// formats together.
void PrintTable(const Campaign& campaign, bool formations) {
    std::printf("%5s %5s %4s %5s %7s %6s %6s %7s %9s %7s %8s %7s %6s %5s\n", "level", "shown", "boss", "runs",
                "battles", "win%", "first%", "seconds", "survivors", "enemies", "gold", "worth", "videos",
                "stuck");
    for (const auto& [level, t] : campaign.levels()) {
        // Levels count from 0 inside, and "shown" is one higher. The boss mark goes by the shown
        // number: level 4 is shown as 5 and is marked, as is every fifth one after it.
        std::printf("%5d %5d %4s %5d %7d %5.1f%% %5.1f%% %7.1f %9.2f %7.2f %8.0f %7.1f %6.2f %5d", level,
                    level + 1, (level + 1) % 5 == 0 ? "boss" : "", t.arrivals, t.battles,
                    Share(t.wins, t.battles), Share(t.firstWins, t.arrivals), Mean(t.seconds, t.battles),
                    Mean(t.survivors, t.battles), Mean(t.enemyLeft, t.battles), Mean(t.gold, t.arrivals),
                    Mean(t.worth, t.arrivals), Mean(t.videos, t.arrivals), t.stuck);
        // Looked up by level because a level in the table need not have a formation; the row's
        // newline is printed afterwards so that the formation stays on the same line.
        const auto f = campaign.formations().find(level);
        if (formations && f != campaign.formations().end()) std::printf("  %s", Describe(f->second).c_str());
        std::printf("\n");
    }
    const BonusTally& bonus = campaign.bonus();
    if (bonus.offered > 0)
        std::printf("bonus levels: %d offered, %d played, %d won\n", bonus.offered, bonus.played, bonus.wins);
}

// Wins, first wins, draws and stuck runs are written as plain counts, not percentages, so a reader
// can add up several files before dividing. The other figures are means, which need "battles" or
// "runs" as their weight when combined. Draws appear here but not in the printed table.
void WriteJson(const Campaign& campaign, const fs::path& file) {
    // Made an array explicitly, so that a campaign without levels writes [] and not null.
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& [level, t] : campaign.levels())
        levels.push_back({{"level", level},
                          {"runs", t.arrivals},
                          {"battles", t.battles},
                          {"wins", t.wins},
                          {"firstWins", t.firstWins},
                          {"draws", t.draws},
                          {"stuck", t.stuck},
                          {"seconds", Mean(t.seconds, t.battles)},
                          {"survivors", Mean(t.survivors, t.battles)},
                          {"enemies", Mean(t.enemyLeft, t.battles)},
                          {"gold", Mean(t.gold, t.arrivals)},
                          {"worth", Mean(t.worth, t.arrivals)},
                          {"videos", Mean(t.videos, t.arrivals)}});
    const BonusTally& bonus = campaign.bonus();
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // adding an item of another shape would turn it into an array.
    const nlohmann::json out = {
        {"levels", levels},
        {"bonus", {{"offered", bonus.offered}, {"played", bonus.played}, {"wins", bonus.wins}}}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(file) << out.dump(1) << "\n";
}

}  // namespace

// Options are parsed and checked first, then the engine is set up, one of four modes fills the
// campaign's tallies, and those are reported in the same way for all modes. Returns 2 for a bad
// request, including saved runs that are not there, and 1 when the content folder is not found.
// Losing battles does not change the 0 of a finished simulation.
int main(int argc, char** argv) {
    CLI::App app("Battles without drawing: modelled players through the levels, or one level");
    // Optional because 0 is a valid level, so "not given" needs a state of its own. For `runs`
    // below, 0 can stand for "not given", since its range check starts at 1.
    std::optional<int> level, to, bonus;
    std::string formationText, statesText, jsonText;
    int battles = 1, runs = 0, firstRun = 0;
    bool showFormations = false, noSkills = false, noHeroes = false, keepGold = false, log = false;
    Campaign::Options options;
    // A reference into `options`, so the parser writes the habits straight into what the campaign
    // is built from. Habits whose option is absent keep the defaults of the struct.
    Habits& habits = options.habits;
    app.add_option("--to", to, "campaign: play every run until it has won this level (counted from 0)");
    app.add_option("--runs", runs, "players (default: the runs in --states, else 24)")
        ->check(CLI::Range(1, 10000));
    app.add_option("--first-run", firstRun,
                   "the runs start at this one (run-K): a campaign or probe split over processes plays "
                   "each run as in one")
        ->check(CLI::Range(0, 100000));
    app.add_option("--states", statesText,
                   "folder of the runs' profiles (run-K): kept after a campaign, read by --level");
    app.add_option("--level", level, "one level: each run in --states tries it, or --formation fights it");
    app.add_option("--bonus", bonus, "one bonus level, fought --battles times on a new profile");
    app.add_option("--formation", formationText, "with --level: the player's units, \"ID@x,y ...\"");
    app.add_option("--battles", battles, "with --level or --bonus: battles per run or formation")
        ->check(CLI::Range(1, 100000));
    app.add_option("--seed", options.seed, "seed of the battles and the players' draws");
    app.add_option("--max-tries", options.maxAttempts, "tries at one level before a run gives up")
        ->check(CLI::Range(1, 100000));
    // The pointers lead into `habits`, which outlives the parse; add_option keeps a reference to
    // the target and writes to it only when the arguments are parsed.
    const std::tuple<const char*, double*, const char*> shares[] = {
        {"--spin-video", &habits.spinVideo, "share of spins claimed with a video"},
        {"--chest-video", &habits.chestVideo, "share of chests opened with a video"},
        {"--hero-video", &habits.heroVideo, "share of new-hero gold taken with a video"},
        {"--bonus-video", &habits.bonusVideo, "share of bonus levels played for a video"},
        {"--upgrade-share", &habits.upgradeShare,
         "share of the gold earned spent on hero levels and skill upgrades (default 0.25)"},
        {"--skill-video", &habits.skillVideo,
         "share of battles before which a skill upgrade is taken for a video when gold is short"},
    };
    for (const auto& [name, share, help] : shares)
        app.add_option(name, *share, help)->check(CLI::Range(0.0, 1.0));
    app.add_option("--unit-videos", habits.unitVideos, "videos per battle for two units when gold is short")
        ->check(CLI::Range(0, 100));
    app.add_option("--merge-up-to", habits.mergeUpTo, "the highest tier the player merges to")
        ->check(CLI::Range(1, 10));
    app.add_flag("--no-skills", noSkills, "the player never unlocks a skill");
    app.add_flag("--no-heroes", noHeroes, "the player never levels or evolves a hero");
    app.add_flag("--keep-gold", keepGold, "with the board full, the gold stays unspent (not on upgrades)");
    app.add_option("--json", jsonText, "also write the per-level figures to this file");
    app.add_flag("--formations", showFormations, "print the formation the last run brought to each level");
    app.add_flag("--log", log, "print the game's log lines too");
    // Returns from main on --help or a parse error, with the library's own exit code. The bound
    // variables hold the user's values only after this line.
    CLI11_PARSE(app, argc, argv);
    habits.skills = !noSkills;
    habits.heroes = !noHeroes;
    habits.upgradesWhenFull = !keepGold;
    // Counted rather than tested for empty text, so a blank formation still selects a fight and is
    // then refused as having no unit.
    const bool givenFormation = app.count("--formation") > 0;
    const bool fight = level && givenFormation, probe = level && !givenFormation;
    // The sum demands exactly one of --level, --to and --bonus: --level with --to makes 2 and is
    // refused. --battles is tested by its count because its default of 1 looks the same as a given
    // 1.
    if (int(level.has_value()) + int(to.has_value()) + int(bonus.has_value()) != 1 || (level && *level < 0) ||
        (to && *to < 0) || (bonus && *bonus < 0) || (probe && statesText.empty()) ||
        (givenFormation && !level) || (app.count("--battles") > 0 && !level && !bonus)) {
        std::fprintf(stderr,
                     "simulate: give --to B (a campaign), --level N --states DIR, --level N --formation F or "
                     "--bonus N\n");
        return 2;
    }
    std::optional<DoiHinh> given;
    std::string error;
    // `given` is filled only for a fight, which is the one mode that dereferences it.
    if (fight && !(given = ParseFormation(formationText, error))) {
        std::fprintf(stderr, "simulate: cannot read the formation \"%s\": %s (ID@x,y separated by spaces)\n",
                     formationText.c_str(), error.c_str());
        return 2;
    }

    const fs::path assets = engine::Assets::FindDefaultRoot(argv[0]);
    if (assets.empty()) {
        std::fprintf(stderr, "simulate: content folder not found\n");
        return 1;
    }
    engine::Assets::SetRoot(assets);
    engine::AtomicFile::SetSyncEnabled(false);
    engine::Log::SetQuiet(!log);
    PhysicsLayers::Register();
    GameScene::unitOptions = {false, false};
    engine::SceneManager::Register("GameScene", GameScene::Build);
    // Scratch profiles: a simulation never touches the player's saved game.
    Scratch::Watch();
    const fs::path scratch = Scratch::Folder("");
    // Only the scratch folder is on the list that Scratch removes; a folder from --states is not
    // added to it here, so its profiles stay for later runs.
    const fs::path states = statesText.empty() ? scratch : fs::path(statesText);

    Campaign campaign(options);
    if (fight) {
        for (int b = 0; b < battles; ++b) campaign.Fight(*level, *given, b);
    } else if (bonus) {
        for (int b = 0; b < battles; ++b) campaign.FightBonus(*bonus, b);
    } else if (probe) {
        const std::vector<fs::path> folders = RunFolders(states, firstRun, runs);
        // Empty only when --runs is absent and the first folder is missing, as a count always
        // yields names.
        if (folders.empty()) {
            std::fprintf(stderr, "simulate: no run-%d in %s\n", firstRun, states.string().c_str());
            return 2;
        }
        // --runs names folders that must be there: a probe plays saved runs only.
        for (const fs::path& folder : folders)
            if (!fs::is_directory(folder)) {
                std::fprintf(stderr, "simulate: no %s in %s\n", folder.filename().string().c_str(),
                             states.string().c_str());
                return 2;
            }
        // Every folder is checked before the first battle, so a missing one costs no simulation
        // time. The run's number is its place plus `firstRun`: with --first-run 12 the first
        // folder is run-12 and is played as run 12.
        for (size_t k = 0; k < folders.size(); ++k)
            campaign.Probe(firstRun + static_cast<int>(k), folders[k], battles);
    } else {
        std::vector<fs::path> folders = RunFolders(states, firstRun, runs);
        // Reached without --runs when there is nothing to carry on from. If saved runs are found,
        // their number sets the number of players instead.
        if (folders.empty()) folders = RunFolders(states, firstRun, kDefaultRuns);
        for (size_t k = 0; k < folders.size(); ++k)
            campaign.Play(firstRun + static_cast<int>(k), folders[k], *to);
    }
    // A fight shows its formation even without --formations.
    PrintTable(campaign, showFormations || fight);
    if (!jsonText.empty()) WriteJson(campaign, jsonText);
    Session::Reset();
    engine::SceneManager::UnloadAll();
    // Also covers a stop signal that arrives after the last frame step: it is only noted, no
    // Checkpoint follows to act on it, and the folders are removed here.
    Scratch::RemoveAll();
    return 0;
}
