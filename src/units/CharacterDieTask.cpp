#include "units/CharacterDieTask.h"

#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

namespace Taviron {

engine::Routine CharacterDieTask::Doing() {
    if (!anim) co_return;
    const AnimData* die =
        anim->PlayAnim(anim->GetAnimData(AnimID::Die, AnimDirection::Len, 1), false, 1, true);
    SoundManager::Play("Death");
    anim->SetSortingOrder(0);
    const float duration = die ? die->duration : 0;
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) co_await engine::Wait::NextFrame();
}

void CharacterDieTask::Done() {
    CharacterTask::Done();
    if (root && root->IsLive()) root->Kill();
}

}  // namespace Taviron
