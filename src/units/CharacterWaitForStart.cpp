#include "units/CharacterWaitForStart.h"

#include "engine/core/Time.h"
#include "profile/User.h"
#include "units/BattleContext.h"
#include "units/CharacterAnim.h"

namespace Taviron {

float CharacterWaitForStart::WaitTime() {
    if (User::Instance().UsingSkill() == ItemID::Skill_None || !BattleContext::ShowSkill()) return -1;
    return BattleContext::HasUnlockedSkill() ? BattleContext::waitDuration : BattleContext::waitDuration + 1;
}

engine::Routine CharacterWaitForStart::Doing() {
    float remaining = WaitTime();
    while (remaining >= 0 && anim) {
        AnimData* idle =
            anim->PlayAnim(anim->GetAnimData(AnimID::Idle, AnimDirection::Len, 1), false, 1, true);
        if (!idle) break;
        for (float t = 0; t < idle->duration; t += engine::Time::deltaTime()) {
            co_await engine::Wait::NextFrame();
            remaining -= engine::Time::deltaTime();
        }
    }
}

}  // namespace Taviron
