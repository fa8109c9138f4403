#pragma once
// The unit, projectile and effect templates of the battle, for the content registry: one unit
// template per tier (named after its ItemID, e.g. "Danh_Gan_3"), one Bullet template per projectile
// content key and one FxItem per effect key (pictures from assets/art/projectiles and
// assets/art/fx), the battle skills' items (SkillTemplates), plus the hit-point bar and the damage
// number.
//
// Spawn is the one way a unit comes into play (the board's layouts, buying, merging, tests): it
// always sets the unit up for battle. Only the level editor places bare templates, through
// SpawnWithoutSetup.
//
// A unit template holds: the unit (MainCharacter, with a trigger box contact area and a belly
// point), the animation module with its skeleton, the task controller with its tasks (wait for
// start, move, attack in rotation; hit, stun, die and celebration as triggers) and the bar module.
// A unit whose skeleton reference is missing or whose skeleton file does not load is logged in one
// line naming the file and the field, and gets no template: the board leaves it out, and a battle
// that needs it is not fought (see LevelPrefab::MissingUnits). A unit missing an animation
// record logs "Miss anim ..." once per template and animation, not at every lookup.
#include <string>
#include <vector>

#include "core/ContentEntry.h"
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "engine/core/Vec3.h"

class MainCharacter;

class UnitTemplates {
public:
    struct Options {
        bool skeletons = true;  // false: units without skeletons or pictures (simulation)
        bool visuals = true;    // false: no bars, damage numbers, pictures of projectiles or effects
    };

    static std::vector<Vestrel::GameCore::ContentEntry> Entries(Options options);
    static std::vector<Vestrel::GameCore::ContentEntry> Entries() { return Entries(Options{}); }
    // The projectile and effect content keys that have plain templates (the skills' own are apart).
    static const std::vector<ItemID>& ProjectileIDs();
    static const std::vector<ItemID>& EffectIDs();

    // Emits the unit template of `id`, places it, gives it its side and sets it up in the idle
    // animation; none when no template carries `id`.
    static MainCharacter* Spawn(ItemID id, engine::Vec3 position, CharacterSide side, float scale = 1);
    // Why no template carries `id`, naming the file and field at fault (the unit configurations
    // that did not load, the missing configuration, the skeleton); empty when one does.
    static std::string WhyNoTemplate(ItemID id);
    // Authoring only: the unit template of `id` as it stands, at scale 1 and never set up (no hit
    // points, no tasks, no side of its own); none when no template carries `id`.
    static MainCharacter* SpawnWithoutSetup(ItemID id);
};
