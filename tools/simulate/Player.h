#pragma once
// The modelled player: what a player who keeps buying and merging does on the battle screen before
// each battle, and which videos they watch. Every move goes through the game as a finger would: the
// buy buttons as the screen shows them (gold, or a video for two units when the gold is short), the
// Battle button, drags of a unit onto an equal one, the bonus level's merge line. The skills are
// unlocked and upgraded by the card screen's own rules (SkillUpgrade), the heroes levelled and
// evolved as the hero screens do it: the price of the step from the hero's configuration, paid
// through the broker, then the profile's UpLevelHero or UpStarHero.
//
// Between battles the player first takes what the card screen offers for videos (each skill whose
// level has come), then puts a share of all the gold it has earned into upgrades, cheapest step
// first among the heroes on the roster and the skills, evolving a hero as soon as its level cap is
// reached (an evolution is free); when the gold falls short of the cheapest skill's price, it may
// take that upgrade for a video instead (ten levels). The rest of the gold goes on units; once the
// board is full, all of it goes on upgrades.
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
class UserSkill;

struct Habits {
    double spinVideo = 0.5;        // share of lucky spins claimed with a video (the sector's multiplier)
    double chestVideo = 0.5;       // share of the chests after a loss that are opened (one video)
    double heroVideo = 0.5;        // share of new-hero popups whose gold is taken (one video)
    double bonusVideo = 0.5;       // share of the bonus levels offered for a video that are played
    int unitVideos = 1;            // videos per battle for two free units, when the gold is short
    int mergeUpTo = 10;            // the highest tier the player makes by merging
    bool skills = true;            // watches each skill's videos when its level comes
    bool heroes = true;            // levels and evolves the heroes on the roster
    double upgradeShare = 0.25;    // share of all gold earned that goes on hero levels and skill upgrades
    double skillVideo = 0.5;       // share of battles before which a skill upgrade is taken for a video
                                   // when the gold is short of its price
    bool upgradesWhenFull = true;  // with no slot left to buy onto, the gold goes on upgrades
};

class Player {
public:
    using Rng = std::mt19937_64;

    Player(const Habits& habits, Rng& rng) : habits_(habits), rng_(rng) {}

    bool Chance(double share);
    // The skills whose level has come, each for its videos.
    void UnlockSkills();
    // Upgrades while they have had less than their share of `earned` (the gold earned so far, of
    // which `spentBefore` went on upgrades already), then perhaps one skill upgrade for a video;
    // returns the gold spent.
    std::int64_t Upgrade(std::int64_t earned, std::int64_t spentBefore);
    // With the board full (no buy button shown), every upgrade the gold pays for, cheapest first;
    // returns the gold spent.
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
    // The cheapest step on offer, hero level or skill upgrade, while it costs no more than `budget`
    // less what is spent so far, and no more than the gold; every hero that reaches its level cap
    // evolves. Returns the gold spent.
    std::int64_t UpgradeCheapest(double budget);
    // Evolves every hero of the roster whose level has reached its cap.
    void Evolve();
    // The unlocked skill below the top level with the lowest gold price, or none.
    const UserSkill* CheapestSkill() const;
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
