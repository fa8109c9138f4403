#pragma once
// The templates of the battle skills' items for the content registry, by their ItemIDs: the CAB
// truck, the GUN carriage with its shell (GUN_Bullet) and splinters (GUN_Spread_Bullet), the BALL,
// the ice block of a stunned unit (ICE) and the frost strike's gust (Skill_ICE_Hit). The truck,
// carriage, block and gust are skeletons (assets/skeletons/<name>.json); the rest are pictures.
// Without skeletons (simulation) the items act the same, timed from the same skeleton files.
//
// Stock fills their pools, and those of the hit effects, damage numbers and routines they use, for
// a battle against `enemies` units, so that casting the skills never allocates mid-battle.
// PrepareTextures rasterises every picture the items and their hit effects show, at the sizes the
// camera will draw them (on units of scale 1 and on bosses), before they first appear. Damages lists
// every number a skill's strikes show, for the battle to render them before it starts.
#include <cstddef>
#include <vector>

#include "core/ContentEntry.h"
#include "data/ItemID.h"

namespace engine {
class Camera;
}

class SkillTemplates {
public:
    static std::vector<Vestrel::GameCore::ContentEntry> Entries(bool skeletons, bool visuals);
    static void Stock(size_t enemies);
    static void PrepareTextures(const engine::Camera& camera);
    // The damages the skill `skill` cast with `dmg` strikes with, appended to `out`: the truck's and
    // the frost's own, the gun shell's and its splinters' share, the ball's at every bounce.
    static void Damages(ItemID skill, int dmg, std::vector<int>& out);
};
