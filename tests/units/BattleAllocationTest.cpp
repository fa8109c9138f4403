// Counts every allocation of this test program, to show that a battle in its steady state (units
// walking, fighting, being hit, dying back into their pools) makes no allocation in a frame.
#include "../support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "UnitFixture.h"

namespace {
struct BattleAllocation : UnitFixture {};

// Fifteen against fifteen, three rows of five a side, melee in the front row.
void SpawnArmies() {
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 5; ++col) {
                const bool front = row == (side == 1 ? 2 : 0);
                const ItemID id = static_cast<ItemID>((front ? 1400 : 1450) + (col + row) % 3);
                const float y = side == 1 ? 0.5f + row * 1.2f : 5.0f + row * 1.2f;
                UnitFixture::Spawn(id, 0.2f + col * 1.4f, y, static_cast<CharacterSide>(side));
            }
}
}  // namespace

TEST_F(BattleAllocation, SteadyFramesOfAFullBattleDoNotAllocate) {
    struct Case {
        const char* name;
        float skippedSeconds, measuredSeconds;
        int measuredBattle;  // counted on this test's registry, the first battle being 0
    };
    // A first battle on a fresh registry runs on what its units stock as it starts (the case comes
    // first, so nothing ran on the registry before it). Then the same stretch of the same battle
    // twice: the first grows every pool and list to that stretch's peak, the second runs on them.
    const Case cases[] = {{"a first battle after its first second", 1, 20, 0},
                          {"the thick of the fight, units dying", 4, 10, 1}};
    for (const Case& c : cases)
        for (int battle = 0; battle <= c.measuredBattle; ++battle) {
            ILiveContentPoolable::KillEverything();
            Step();
            engine::Random::Seed(7);
            deaths[0] = deaths[1] = 0;
            SpawnArmies();
            StartBattle();
            Run(c.skippedSeconds);
            const size_t before = AllocationCount();
            int frames = 0;
            while (frames < c.measuredSeconds * 60 && deaths[0] < 15 && deaths[1] < 15) {
                Step();
                ++frames;
            }
            if (battle < c.measuredBattle) continue;
            EXPECT_EQ(AllocationCount() - before, 0u) << c.name << " over " << frames << " frames";
            EXPECT_GT(deaths[0] + deaths[1], 0) << c.name << ": units died in the stretch";
        }
}
