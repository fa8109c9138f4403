#include "units/CharacterStunTask.h"

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"
#include "units/Skill_ICE.h"

using Vestrel::GameCore::ContentPoolable;

namespace Taviron {

engine::Routine CharacterStunTask::Doing() {
    if (!root) co_return;
    // The ice block shows the frozen unit and ends itself (Skill_ICE); without its template the
    // stun still holds the unit.
    if (auto* ice = dynamic_cast<Skill_ICE*>(ContentPoolable::Emit(ItemID::ICE))) {
        ice->gameObject().SetParent(&root->gameObject(), false);
        ice->transform().localScale = engine::Vec3::One();
        ice->transform().SetPosition(root->transform().position());
        ice->SetData(root, stunDuration);
    }
    if (anim) anim->SetTimeScale(0.1f);
    for (float t = 0; t < stunDuration; t += engine::Time::deltaTime()) co_await engine::Wait::NextFrame();
    if (anim) anim->SetTimeScale(1);
}

void CharacterStunTask::Done() {
    if (anim) anim->SetTimeScale(1);
    CharacterTask::Done();
}

}  // namespace Taviron
