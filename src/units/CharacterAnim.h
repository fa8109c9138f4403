#pragma once
// CharacterAnim: the animation module of a battle unit. Every task plays the unit's skeletal
// animations through it, chooses variants (Len / Xuong) and reads an animation's timing (its
// length and hit moment at the speed it is played), always from the unit's working copy of the
// animation records, so a play at half speed doubles `duration` and `animEvent` until the next
// lookup sets them again. It starts the effects attached to an animation (effect items at a bone,
// sounds), faces the skeleton left or right by mirroring it, picks the skin by theme and star (the
// enemy side wears the other colourway), and shows a varied idle loop on the board until the battle
// starts.
//
// The skeleton renderer is optional: without one (simulation, benchmarks) timings come from the
// authored records and bone positions are the unit's own.
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "data/AnimData.h"
#include "data/AnimDirection.h"
#include "data/AnimID.h"
#include "data/AnimInfo.h"
#include "data/BoneID.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "units/BaseCharacterModule.h"
#include "units/Direction.h"

namespace engine {
class SkeletonRenderer;
}

class CharacterAnim : public BaseCharacterModule {
public:
    engine::SkeletonRenderer* anim = nullptr;  // the unit's skeleton player, or none
    engine::Event<std::string_view> OnHandleEvent;
    Direction direction = Direction::Right;
    engine::RoutineHandle idleRoutine;
    AnimID curAnimID = AnimID::None;
    int sortingOrder = 0;  // mirrors the renderer's order (also without a renderer)
    // The animations found missing so far, shared by every unit of one template: its content
    // cannot change while it lives, so one line says what every lookup would. None: each miss is
    // logged.
    std::shared_ptr<std::set<AnimID>> reportedMisses;

    // Facing: Right shows the skeleton as drawn, anything else mirrors it.
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction value);

    AnimInfo* GetAnimInfo(AnimID id, float timeScale);
    AnimData* GetAnimData(AnimID id, AnimDirection attackDirection, float timeScale);
    AnimData* PlayAnim(AnimData* animData, bool loop, float timeScale, bool playEffect);
    AnimData* PlayAnim(AnimID id, bool loop, float timeScale, int animIdx, bool playEffect);
    void SetTimeScale(float timeScale);
    float TimeScale() const;
    void ClearTracks();
    engine::Vec3 GetBonePos(std::string_view boneName) const;
    engine::Vec3 GetBonePos(BoneID boneID) const;
    void PlayEffect(AnimID id, bool playEffect, const AnimEffect& effect);
    void SetSortingOrder(int order);
    // The skin the unit shows now (empty without skins).
    const std::string& CurrentSkin() const { return skin_; }

    void Init() override;
    void OnStart() override;
    void OnUpStar(ItemID heroID);
    void OnDestroy() override;

    // The speed rule: duration, hit moment and effect delays at speed s.
    void ApplyTimeScale(AnimData& animData, float timeScale) const;

private:
    engine::Routine IdleVariety();
    engine::Routine EffectRoutine(AnimID id, const AnimEffect* effect);
    void SpawnEffect(AnimID id, const AnimEffect& effect);
    float NaturalLength(const AnimData& animData) const;
    void SetSkin(const std::string& skin);
    std::string skin_;
    float timeScale_ = 1.0f;
    bool subscribed_ = false;
};
