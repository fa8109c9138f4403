#pragma once
// The modelled player: what a player who keeps buying and merging does on the battle screen before
// each battle, and which videos they watch. Every move goes through the game as a finger would: the
// buy buttons as the screen shows them (gold, or a video for two units when the gold is short), the
// Battle button, drags of a unit onto an equal one, the bonus level's merge line. The skills are
// unlocked and upgraded through the profile as the card screen does it.
//
// Choices that are a matter of chance (does the player watch this video?) are drawn from the
// generator handed in, so that a run repeats exactly with the same seed.
#include <cstdint>
#include <functional>
#include <random>

#include "data/ItemID.h"
#include "engine/core/Vec3.h"
#include "profile/int2.h"

class GameManager;
class GameScene;
class Slot;

struct Habits {
    double spinVideo = 0.5;      // share of lucky spins claimed with a video (the sector's multiplier)
    double chestVideo = 0.5;     // share of the chests after a loss that are opened (one video)
    double heroVideo = 0.5;      // share of new-hero popups whose gold is taken (one video)
    double bonusVideo = 0.5;     // share of the bonus levels offered for a video that are played
    int unitVideos = 1;          // videos per battle for two free units, when the gold is short
    int mergeUpTo = 10;          // the highest tier the player makes by merging
    bool skills = true;          // watches each skill's videos when its level comes
    double skillShare = 0;       // share of all gold earned that goes on skill upgrades
    bool skillsWhenFull = true;  // with no slot left to buy onto, the gold goes on skill upgrades
};

class Player {
public:
    using Rng = std::mt19937_64;

    Player(const Habits& habits, Rng& rng) : habits_(habits), rng_(rng) {}

    bool Chance(double share);
    // The skills whose level has come, each for its videos.
    void UnlockSkills();
    // Gold upgrades of the cheapest skill while the skills have had less than their share of
    // `earned`; returns the gold spent.
    std::int64_t UpgradeSkills(std::int64_t earned, std::int64_t spentBefore);
    // With the board full (no buy button shown), every gold upgrade the gold pays for, cheapest
    // skill first; returns the gold spent.
    std::int64_t SpendWhenFull(GameScene& screen);
    // Buys and merges until nothing more can be bought: merges first (they free slots), then the
    // cheaper kind for gold (melee on equal prices), else a video while some are left; of a kind
    // whose unit would close the board for good, nothing while the other kind keeps it open.
    // `settle` runs after every merge and purchase (a popup it opened may pay gold).
    void Prepare(GameScene& screen, GameManager& manager, const std::function<void()>& settle);
    // A battle the tutorial guides: one purchase of the kind it points at (ranged in the first
    // battle, melee in the second), the merge it leads to if any, and no other move.
    void Tutorial(GameScene& screen, GameManager& manager, bool ranged, const std::function<void()>& settle);
    // Presses the Battle button.
    static void PressBattle(GameScene& screen);
    // Bonus level: one line through every unit of the identifier the player has most of.
    void DrawMergeLine(GameManager& manager);

    int videosWatched() const { return videos_; }
    void CountVideo() { ++videos_; }

private:
    // Gold upgrades of the cheapest skill while the next one costs no more than `budget` less what
    // is spent so far, and no more than the gold; returns the gold spent.
    std::int64_t UpgradeCheapest(double budget);
    // One merge of the lowest mergeable pair; false when none is left.
    bool MergeOne(GameManager& manager);
    // One press of a buy button; false when the player buys nothing more.
    bool BuyOne(GameScene& screen, int& videosLeft);
    void Drag(GameManager& manager, Slot& from, Slot& to);
    // One frame of the game loop with this frame's pointer change.
    static void Frame(const std::function<void()>& feed);
    static engine::Vec2 OnScreen(const GameManager& manager, engine::Vec3 world);

    Habits habits_;
    Rng& rng_;
    int videos_ = 0;
};
