#pragma once
// Builds the templates of the battle's pooled items from their authored records
// (ItemDataManager): each projectile key of the class its record names (Bullet, I_Bullet,
// W_Bullet, LaserLineRender, ThorBullet) with its flight, lifetime, trigger area and look, and
// each effect key as an FxItem with its lifetime, size, movement and sounds. UnitTemplates calls
// these for the keys it registers. Without visuals (simulation) nothing is drawn and nothing
// plays.
#include "data/ItemID.h"

namespace engine {
class GameObject;
}

class ItemTemplates {
public:
    static void BuildProjectile(engine::GameObject& go, ItemID id, bool visuals);
    static void BuildEffect(engine::GameObject& go, ItemID id, bool visuals);
};
