#include "units/CharacterMoveTask.h"

#include <algorithm>
#include <cmath>

#include "data/ItemType.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/BattleContext.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"

namespace Taviron {

using engine::Vec3;

engine::Routine CharacterMoveTask::Doing() {
    if (!root || !anim || !ItemType::IsMeele(root->id)) co_return;
    const AnimData* attack = anim->GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    const float reach = attack ? attack->attackRange : 1.0f;
    SetTarget(GetTarget());
    MainCharacter* first = target.get();
    if (!first) co_return;
    anim->PlayAnim(anim->GetAnimData(AnimID::Run, AnimDirection::Len, 1), true, 1, true);
    const bool rightOfTarget = rootTf->position().x > first->transform().position().x;
    const float offset = rightOfTarget ? reach - 0.5f : -(reach - 0.5f);
    const float tolerance = engine::Random::Range(0.1f, 1.0f);
    Vec3 destination;
    bool hasDestination = false;
    while (true) {
        const Vec3 at = rootTf->position();
        if (hasDestination && Vec3::Distance(at, destination) <= 0.5f &&
            std::fabs(at.y - destination.y) <= tolerance)
            co_return;
        MainCharacter* unit = target.get();
        if (!unit) co_return;
        FaceToward(*unit);
        const Vec3 goal = unit->transform().position();
        destination = {std::clamp(goal.x + offset, BattleContext::minX, BattleContext::maxX),
                       std::clamp(goal.y, BattleContext::minY, BattleContext::maxY), goal.z};
        hasDestination = true;
        const Vec3 toGoal = destination - at;
        const float distance = toGoal.Length();
        const float step = moveSpeed * engine::Time::deltaTime();
        rootTf->SetPosition(distance <= step || distance <= 0 ? destination
                                                              : at + toGoal * (step / distance));
        ApplySortingOrder();
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace Taviron
