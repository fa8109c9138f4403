// The shipped tier numbers must keep the promise of merging: one unit of tier k+1 clearly beats
// the two units of tier k it was made from. The duel below counts whole hits: every unit strikes
// once per round at the same rate, the pair focuses on the single unit and the single unit on the
// first of the pair. Continuous fire would need HP x attack to grow more than threefold per tier
// (the single unit takes two units' fire while it kills the first, one unit's fire while it kills
// the second); counting whole hits also catches tiers whose attack just misses a kill threshold.
#include <gtest/gtest.h>

#include "data/CharacterDataManager.h"

namespace {

struct Fighter {
    std::int64_t hp, atk;
};

// Hit points left to the single unit at the end, as a share of its own, or below 0 when it falls.
double OneAgainstTwo(Fighter one, Fighter pair) {
    const std::int64_t full = one.hp;
    std::int64_t pairHp[2] = {pair.hp, pair.hp};
    for (int round = 0; round < 100000 && one.hp > 0 && pairHp[1] > 0; ++round) {
        const int alive = (pairHp[0] > 0) + (pairHp[1] > 0);
        one.hp -= alive * pair.atk;
        pairHp[pairHp[0] > 0 ? 0 : 1] -= one.atk;
    }
    return one.hp > 0 && pairHp[1] <= 0 ? static_cast<double>(one.hp) / full : -1.0;
}

Fighter Of(const CharacterData& data) { return {data.baseHP, data.baseAtk}; }

constexpr double kClearly = 0.2;  // the winner keeps at least a fifth of its hit points

}  // namespace

TEST(Balance, OneUnitOfTheNextTierBeatsTwoOfTheTierBelow) {
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    for (const auto* list : {&registry.meelesMergerOrder, &registry.rangesMergerOrder}) {
        ASSERT_EQ(list->size(), 10u);
        for (std::size_t k = 0; k + 1 < list->size(); ++k) {
            const CharacterData& lower = (*list)[k];
            const CharacterData& higher = (*list)[k + 1];
            EXPECT_GE(OneAgainstTwo(Of(higher), Of(lower)), kClearly)
                << higher.id << " against two " << lower.id;
            const double power =
                double(higher.baseHP) * higher.baseAtk / (double(lower.baseHP) * lower.baseAtk);
            EXPECT_GT(power, 3.0) << higher.id;
        }
    }
}

TEST(Balance, DuelCountsWholeHits) {
    // HP x attack ratio 3.6, yet 19 damage needs 7 hits on 120 hit points: the single unit falls
    // short of a clear win (210 damage taken out of 216), which the product alone would not show.
    EXPECT_LT(OneAgainstTwo({216, 19}, {120, 10}), kClearly);
    EXPECT_GE(OneAgainstTwo({240, 20}, {120, 10}), kClearly);
    EXPECT_LT(OneAgainstTwo({100, 10}, {100, 10}), 0.0);
}

TEST(Balance, MeleeHoldsTheFrontAndRangedHitsHarder) {
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    for (std::size_t k = 0; k < registry.meelesMergerOrder.size(); ++k) {
        const CharacterData& melee = registry.meelesMergerOrder[k];
        const CharacterData& ranged = registry.rangesMergerOrder.at(k);
        EXPECT_GT(melee.baseHP, ranged.baseHP) << melee.id;
        EXPECT_GT(ranged.baseAtk, melee.baseAtk) << ranged.id;
    }
}

TEST(Balance, HigherTiersAskMoreOfThePlayer) {
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    for (const auto* list : {&registry.meelesMergerOrder, &registry.rangesMergerOrder}) {
        for (std::size_t k = 0; k + 1 < list->size(); ++k) {
            const CharacterData& lower = (*list)[k];
            const CharacterData& higher = (*list)[k + 1];
            EXPECT_GT(higher.baseGoldLevelUp, lower.baseGoldLevelUp) << higher.id;
            EXPECT_GT(higher.addGoldLevelup, lower.addGoldLevelup) << higher.id;
            EXPECT_GT(higher.level_unlock_require, lower.level_unlock_require) << higher.id;
            EXPECT_GE(higher.videoUnlock, lower.videoUnlock) << higher.id;
        }
    }
}
