#include "units/CharacterEndGameTask.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "units/CharacterAnim.h"

namespace Taviron {

engine::Routine CharacterEndGameTask::Doing() {
    if (!anim) co_return;
    AnimInfo* victory = anim->GetAnimInfo(AnimID::Victory, 1);
    if (!victory || victory->animDatas.empty()) co_return;
    const int pick = engine::Random::Range(0, static_cast<int>(victory->animDatas.size()));
    const AnimData* played = anim->PlayAnim(&victory->animDatas[static_cast<size_t>(pick)], true, 1, true);
    for (float t = 0; t < played->duration; t += engine::Time::deltaTime())
        co_await engine::Wait::NextFrame();
}

}  // namespace Taviron
