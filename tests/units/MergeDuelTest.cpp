// Merging must pay: one unit of tier k+1 beats the two units of tier k it was made from, fought
// out with the shipped configurations, attacks and projectiles (every hit whole, every projectile
// flying, every hit reaction cutting an attack short), the pair side by side on the enemy's middle
// row and the single unit on the player's, over several seeds.
#include "UnitFixture.h"

#include <algorithm>

#include "data/CharacterDataManager.h"
#include "engine/core/Random.h"

namespace {

struct MergeDuel : UnitFixture {
    // The single unit's hit points left as a share of its own, or below 0 when the pair wins.
    double Fight(ItemID higher, ItemID lower, uint64_t seed) {
        ILiveContentPoolable::KillEverything();
        Step();
        engine::Random::Seed(seed);
        deaths[0] = deaths[1] = 0;
        MainCharacter* one = Spawn(higher, 3.3f, 1.0f, CharacterSide::Player);
        Spawn(lower, 2.52f, 6.4f, CharacterSide::Enemy);
        Spawn(lower, 4.08f, 6.4f, CharacterSide::Enemy);
        const double full = one->hp();
        StartBattle();
        for (int frame = 0; frame < 180 * 60 && deaths[0] < 2 && deaths[1] < 1; ++frame) Step();
        return deaths[0] == 2 ? one->hp() / full : -1.0;
    }
};

}  // namespace

TEST_F(MergeDuel, OneUnitOfTheNextTierBeatsThePairItWasMergedFrom) {
    // A melee unit walks into both blades and wins close; a shooter must win clearly, whatever
    // its attack and the pair's.
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    const struct {
        const std::vector<CharacterData>* line;
        double keeps;
    } lines[] = {{&registry.meelesMergerOrder, 0.0}, {&registry.rangesMergerOrder, 0.2}};
    for (const auto& [line, keeps] : lines)
        for (size_t k = 0; k + 1 < line->size(); ++k) {
            const ItemID lower = (*line)[k].id, higher = (*line)[k + 1].id;
            double worst = 1;
            for (uint64_t seed = 1; seed <= 8; ++seed) worst = std::min(worst, Fight(higher, lower, seed));
            EXPECT_GT(worst, keeps) << higher << " against two " << lower << " keeps this share at worst";
        }
}
