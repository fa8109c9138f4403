#include "units/SkillHit.h"

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "data/ItemType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

MainCharacter* SkillHit::Enemy(engine::Collider2D& other) {
    MainCharacter* unit = other.gameObject().GetComponentInParent<MainCharacter>();
    return unit && unit->characterSide == CharacterSide::Enemy ? unit : nullptr;
}

void SkillHit::Strike(MainCharacter& unit, int dmg) {
    unit.GetHitBySkill(dmg, AnimDirection::Len, ItemID::None, {});
    Effect(unit);
}

void SkillHit::Effect(const MainCharacter& unit) {
    const std::vector<ItemID>& effects = ItemType::listHitFx();
    if (effects.empty()) return;
    const ItemID pick =
        effects[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(effects.size())))];
    if (Taviron::Item* fx =
            ContentPoolable::Emit(pick, unit.transform().position() + engine::Vec3{0, kEffectHeight, 0}))
        fx->transform().localScale = {kEffectScale, kEffectScale, kEffectScale};
}
