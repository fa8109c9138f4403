#include "units/CharacterIdleTask.h"

#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

namespace Taviron {

engine::Routine CharacterIdleTask::Doing() {
    co_await engine::Wait::NextFrame();
    if (target || !root || !anim) co_return;
    const BaseCharacter::State state = root->GetState();
    if (state == BaseCharacter::State::Win || state == BaseCharacter::State::Lose) co_return;
    // There is no idle variant for Left or Right facings; those idle as Len.
    const AnimDirection variant =
        anim->direction == Direction::Xuong ? AnimDirection::Xuong : AnimDirection::Len;
    anim->PlayAnim(anim->GetAnimData(AnimID::Idle, variant, 1), true, 1, true);
}

}  // namespace Taviron
