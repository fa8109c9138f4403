#include "units/CharacterHitTask.h"

#include "engine/core/Time.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

namespace Taviron {

bool CharacterHitTask::CanTrigger(const CharacterTask& triggerTask) const {
    return triggerTask.priority >= priority;
}

engine::Routine CharacterHitTask::Doing() {
    if (!root || !anim) co_return;
    anim->SetDirection(root->hitDirection);
    const AnimData* hit = anim->PlayAnim(AnimID::Hit, false, 1, 0, true);
    const float duration = hit ? hit->duration : 0;
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) co_await engine::Wait::NextFrame();
}

}  // namespace Taviron
