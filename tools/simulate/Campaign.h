#pragma once
// Modelled players working through the levels in order. Each run is one player with a profile of
// its own (a persistent-data folder), loaded as a new process would load it: the formation, the
// gold, the unit prices, the skills and the bonus-offer flags carry over from battle to battle, and
// only drags, merges and purchases change the formation. A lost level is fought again after its
// chest; a level still unwon after `maxAttempts` tries leaves the run stuck there.
//
// Every battle goes through the real battle scene: the board, the buy buttons, the merges, the
// opening skills, the board controller's end of battle with its reward and level counter. Where
// the game would open a popup the campaign stands in for the player's answer: the lucky spin pays
// its reward (times the multiplier of a sector drawn at random when the player watches the video),
// the new-hero popup its gold for a video, the bonus-level offer plays the bonus level.
//
// Battle seeds and the player's draws are derived from (seed, run, level, try), so a run played in
// one go and a run played a few levels at a time from its saved folder fight the same battles.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "Player.h"
#include "core/GameState.h"
#include "data/ItemID.h"
#include "profile/DoiHinh.h"

class GameManager;

// What the battles fought at one level came to.
struct LevelTally {
    int arrivals = 0;   // runs that came to the level
    int firstWins = 0;  // ... and won it at their first try
    int battles = 0, wins = 0, draws = 0;
    int stuck = 0;  // runs that gave up here
    double seconds = 0, survivors = 0, enemyLeft = 0;
    // On arrival: gold, and the formation's worth in tier-one units (a unit of tier t is worth
    // 2^(t-1), as merging keeps it).
    double gold = 0, worth = 0;
    int videos = 0;  // videos watched while at the level
};

struct BonusTally {
    int offered = 0, played = 0, wins = 0;
};

class Campaign {
public:
    struct Options {
        Habits habits;
        std::uint64_t seed = 1;
        int maxAttempts = 30;
    };

    explicit Campaign(const Options& options);
    ~Campaign();

    // Plays the run whose profile is in `folder` (a new profile when the folder holds none) until it
    // has won `last`, or is stuck; the folder keeps where it got to.
    void Play(int run, const std::filesystem::path& folder, int last);
    // The run's first try at the level it stands at, `battles` times over with different battle
    // seeds, from a copy of its folder: nothing is kept.
    void Probe(int run, const std::filesystem::path& folder, int battles);
    // One battle of the level against a given formation, on a new profile.
    void Fight(int level, const DoiHinh& formation, int index);
    // One bonus level on a new profile: the merge line through its chain, then the battle.
    void FightBonus(int level, int index);

    const std::map<int, LevelTally>& levels() const { return levels_; }
    const BonusTally& bonus() const { return bonus_; }
    // The formations the runs stood with on arrival at each level (the last run's).
    const std::map<int, DoiHinh>& formations() const { return formations_; }

    static std::int64_t Worth(const DoiHinh& formation);

private:
    struct RunState {
        bool lastWin = true;  // the chest follows a loss
        int attempts = 0;     // tries at the current level so far
        bool stuck = false;
        std::int64_t earned = 0, upgradeSpent = 0;  // gold earned, and what of it went on upgrades
    };
    struct Outcome {
        GameState end = GameState::Prepare;
        float seconds = 0;
        int playerLeft = 0, enemyLeft = 0;
        std::int32_t reward = 0;  // what the board controller handed the spin
    };

    void Open(const std::filesystem::path& folder);
    // A new profile at `level` in a scratch folder of its own; the folder.
    std::filesystem::path OpenNew(int level);
    void Count(LevelTally& tally, const Outcome& o, bool firstTry) const;
    // A run comes to `level` (its first try there): what it brings.
    void Arrive(int level);
    RunState ReadState(const std::filesystem::path& folder) const;
    void WriteState(const std::filesystem::path& folder, const RunState& state) const;
    // One battle at the profile's level: the chest after a loss, the player's buying and merging,
    // the fight, the end of battle and the spin's payment; on a bonus level the merge line instead
    // of the buying.
    Outcome Battle(int run, int attempt, RunState& state, Player::Rng& rng, bool bonus);
    // After a win: the bonus level the spin's close may offer.
    void OfferBonus(int run, RunState& state, Player::Rng& rng);
    void Pay(std::int32_t gold, RunState& state);
    // The battle under way, stepped to its end (a draw after kMaxBattle game seconds).
    static void FightOut(GameManager& manager, Outcome& o);

    Options options_;
    std::map<int, LevelTally> levels_;
    std::map<int, DoiHinh> formations_;
    BonusTally bonus_;
    int videos_ = 0;  // watched so far, all runs
};
