#pragma once
// The card screen's rules for the battle skills, in one place for the screen and for the
// simulator's modelled player: a skill takes rewarded videos towards its unlock once the level the
// player sees (PlayingLevel + 1) has reached its unlock level, unlocks (and is selected) when
// enough are watched, and then rises one level for its gold price, which grows by a fifth of the
// base price each time, or, when the gold is short, ten levels for one video with the price left
// as it was. Every payment goes through the broker; nothing is paid at the top level.
#include <cstdint>
#include <functional>

#include "data/ItemID.h"

class SkillUpgrade {
public:
    static constexpr std::int32_t kVideoLevels = 10;
    using Done = std::function<void(bool)>;

    // Locked, and the level has come: the skill takes videos towards its unlock.
    static bool Watchable(ItemID skill);
    // Locked, and every video its unlock asks for is watched.
    static bool ReadyToUnlock(ItemID skill);
    // One video towards the unlock (placement UnlockSkill), counted while the skill is still
    // locked: done(whether the video was watched); done(false) at once when it is not watchable.
    static void WatchForUnlock(ItemID skill, const Done& done);
    // Owns and selects the skill, and moves NextSkill on.
    static void Unlock(ItemID skill);

    // Unlocked and below the top level.
    static bool Upgradable(ItemID skill);
    // The next upgrade is a video: the gold is short of the price.
    static bool ByVideo(ItemID skill);
    // One upgrade, gold or video as ByVideo says: done(true) once the level has risen, done(false)
    // when nothing was paid (a video not watched, or nothing left to buy).
    static void Upgrade(ItemID skill, const Done& done);
};
