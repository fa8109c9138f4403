#include "units/CharacterTask.h"

#include <cmath>
#include <limits>

#include "core/ILiveContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "units/CharacterAnim.h"
#include "units/MainCharacter.h"
#include "units/MySortingLayer.h"

namespace Taviron {

using engine::Vec3;

void CharacterTask::SetRoot(MainCharacter* _root) {
    root = _root;
    rootTf = _root ? &_root->transform() : nullptr;
}

void CharacterTask::Setup(MainCharacter* _root) {
    SetRoot(_root);
    anim = _root ? _root->GetModule<CharacterAnim>() : nullptr;
}

void CharacterTask::Run() { gameObject().name += "+++++"; }

void CharacterTask::Done() { std::erase(gameObject().name, '+'); }

engine::Routine CharacterTask::Doing() {
    float elapsed = 0;
    do {
        co_await engine::Wait::NextFrame();
        elapsed += engine::Time::deltaTime();
    } while (elapsed <= coolDown);
}

bool CharacterTask::CanTrigger(const CharacterTask& triggerTask) const {
    return priority < triggerTask.priority;
}

void CharacterTask::SetTarget(MainCharacter* _target) { target = _target; }

bool CharacterTask::CheckRate() const { return engine::Random::Range(0.0f, 1.0f) <= rate; }

MainCharacter* CharacterTask::NearestOpponent(const MainCharacter& unit, Vec3 from) {
    MainCharacter* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Walks the live list in place: target choice runs at every task start and must not allocate.
    for (const auto& ref : Vestrel::GameCore::ILiveContent::all) {
        auto* other = Vestrel::GameCore::ILiveContent::As<MainCharacter>(ref.get());
        if (!other || other->characterSide == unit.characterSide || other->hp() <= 0) continue;
        const float distance = Vec3::Distance(other->transform().position(), from);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = other;
        }
    }
    return best;
}

MainCharacter* CharacterTask::GetTarget() const {
    return root ? NearestOpponent(*root, transform().position()) : nullptr;
}

bool CharacterTask::CheckStop() const {
    const MainCharacter* unit = target.get();
    return !unit || unit->hp() <= 0 || !root || root->hp() <= 0;
}

std::vector<MainCharacter*> CharacterTask::GetAllTargetsInRange(float range) const {
    std::vector<MainCharacter*> out;
    if (!root) return out;
    const Vec3 at = rootTf->position();
    const bool facingRight = anim && anim->direction == Direction::Right;
    for (MainCharacter* unit : ILiveContentPoolable::GetAll<MainCharacter>(QueryID::AllEnemy)) {
        if (unit->GetState() == BaseCharacter::State::Die) continue;
        const float x = unit->transform().position().x;
        if ((facingRight ? x > at.x : x < at.x) && std::fabs(x - at.x) <= range) out.push_back(unit);
    }
    return out;
}

MainCharacter* CharacterTask::GetFirstTargetInRange(float attackRange) const {
    if (!root) return nullptr;
    const Vec3 at = rootTf->position();
    for (MainCharacter* unit : GetAllTargetsInRange(attackRange))
        if (unit->GetState() != BaseCharacter::State::Die &&
            std::fabs(unit->transform().position().x - at.x) <= attackRange)
            return unit;
    return nullptr;
}

AnimData* CharacterTask::GetAttackAnim(CharacterData& characterData) const {
    for (AnimInfo& info : characterData.animInfos)
        if (info.id == AnimID::Attack) {
            if (_animAttackIndex < 0 || _animAttackIndex >= static_cast<int>(info.animDatas.size()))
                return nullptr;
            return &info.animDatas[static_cast<size_t>(_animAttackIndex)];
        }
    return nullptr;
}

void CharacterTask::FaceToward(const MainCharacter& other) const {
    if (!anim || !rootTf) return;
    anim->SetDirection(rootTf->position().x > other.transform().position().x ? Direction::Left
                                                                             : Direction::Right);
}

bool CharacterTask::TargetNearestOpponent() {
    SetTarget(GetTarget());
    MainCharacter* first = target.get();
    if (first) FaceToward(*first);
    return first != nullptr;
}

const AnimData* CharacterTask::FirstAttackAnim(float timeScale) const {
    const AnimInfo* attacks = anim ? anim->GetAnimInfo(AnimID::Attack, timeScale) : nullptr;
    return attacks && !attacks->animDatas.empty() ? &attacks->animDatas.front() : nullptr;
}

void CharacterTask::ApplySortingOrder() const {
    if (anim && rootTf) anim->SetSortingOrder(MySortingLayer::OrderForY(rootTf->position().y));
}

Vec3 CharacterTask::PointOf(const engine::Transform* bone) const {
    const Vec3 at = rootTf ? rootTf->position() : transform().position();
    if (!bone) return at;
    const Vec3 point = bone->position();
    if (!anim || anim->direction == Direction::Right) return point;
    return {2 * at.x - point.x, point.y, point.z};
}

}  // namespace Taviron
