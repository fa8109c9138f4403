#include "units/SKill_Ice_Hit.h"

#include "core/ILiveContent.h"
#include "engine/render/SkeletonRenderer.h"
#include "units/MainCharacter.h"

void SKill_Ice_Hit::Initialize() {
    Taviron::Item::Initialize();
    if (anim) anim->instance.Play("Hit_skill", false);
}

void SKill_Ice_Hit::SetData(int _dmg) {
    dmg = _dmg;
    StartCoroutine(Strike());
}

engine::Routine SKill_Ice_Hit::Strike() {
    engine::Ref<SKill_Ice_Hit> self(this);
    if (anim) anim->instance.Play("Hit_skill", false);
    co_await engine::Wait::Seconds(kStrikeMoment);
    if (!self) co_return;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>())
        if (unit->characterSide == CharacterSide::Enemy && unit->hp() >= 0)
            unit->GetHitBySkill(dmg, AnimDirection::Len, ItemID::None, {});
    co_await engine::Wait::Seconds(duration - kStrikeMoment);
    if (!self) co_return;
    Kill();
}
