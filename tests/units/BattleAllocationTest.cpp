// Counts every allocation of this test program, to show that a battle in its steady state (units
// walking, fighting, being hit, dying back into their pools) makes no allocation in a frame.
#include "../support/CountingAllocator.h"

#include "../support/Armies.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "UnitFixture.h"

namespace {
struct BattleAllocation : UnitFixture {};
}  // namespace

TEST_F(BattleAllocation, SteadyFramesOfAFullBattleDoNotAllocate) {
    struct Case {
        const char* name;
        float skippedSeconds, measuredSeconds;
        int measuredBattle;  // counted on this test's registry, the first battle being 0
        bool specials;
    };
    // A first battle on a fresh registry runs on what its units stock as it starts (the case comes
    // first, so nothing ran on the registry before it). Then the same stretch of the same battle
    // twice: the first grows every pool and list to that stretch's peak, the second runs on them.
    // The special attackers' first battle comes after battles without them: their projectiles,
    // beams and blasts start from what the battle stocks.
    const Case cases[] = {{"a first battle after its first second", 1, 20, 0, false},
                          {"the thick of the fight, units dying", 4, 10, 1, false},
                          {"every special attacker, a first battle of them", 1, 20, 0, true}};
    for (const Case& c : cases)
        for (int battle = 0; battle <= c.measuredBattle; ++battle) {
            ILiveContentPoolable::KillEverything();
            Step();
            engine::Random::Seed(7);
            deaths[0] = deaths[1] = 0;
            SpawnArmies(c.specials);
            StartBattle();
            Run(c.skippedSeconds);
            const size_t before = AllocationCount();
            TraceAllocations(true);
            int frames = 0;
            while (frames < c.measuredSeconds * 60 && deaths[0] < 15 && deaths[1] < 15) {
                Step();
                ++frames;
            }
            TraceAllocations(false);
            if (battle < c.measuredBattle) continue;
            EXPECT_EQ(AllocationCount() - before, 0u) << c.name << " over " << frames << " frames";
            EXPECT_GT(deaths[0] + deaths[1], 0) << c.name << ": units died in the stretch";
        }
}
