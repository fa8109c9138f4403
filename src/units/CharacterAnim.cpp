#include "units/CharacterAnim.h"

#include <string>

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SkeletonRenderer.h"
#include "profile/UserHero.h"
#include "units/BattleContext.h"
#include "units/MainCharacter.h"
#include "units/MySortingLayer.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Random;
using engine::Routine;
using engine::Time;
using engine::Vec3;

void CharacterAnim::SetDirection(Direction value) {
    direction = value;
    if (anim) anim->skeleton().scaleX = value == Direction::Right ? 1.0f : -1.0f;
}

float CharacterAnim::NaturalLength(const AnimData& animData) const {
    if (anim)
        if (const engine::Animation* clip = anim->skeleton().Data().FindAnimation(animData.anim))
            return clip->Duration();
    return animData.duration * animData.timeScale;
}

void CharacterAnim::ApplyTimeScale(AnimData& animData, float timeScale) const {
    const float natural = NaturalLength(animData);
    animData.timeScale = timeScale;
    animData.duration = natural / timeScale;
    animData.animEvent = animData.animEventNormal / timeScale;
    for (AnimEffect& effect : animData.effects) effect.delay = effect.delayNormal / timeScale;
}

AnimInfo* CharacterAnim::GetAnimInfo(AnimID id, float timeScale) {
    if (!data) return nullptr;
    for (AnimInfo& info : data->animInfos)
        if (info.id == id) {
            for (AnimData& variant : info.animDatas) ApplyTimeScale(variant, timeScale);
            return &info;
        }
    if (reportedMisses && !reportedMisses->insert(id).second) return nullptr;
    const std::string kind(ToString(id));
    engine::Log::Error("Miss anim " + kind + " in " + (root ? std::string(ToString(root->id)) : kind));
    return nullptr;
}

AnimData* CharacterAnim::GetAnimData(AnimID id, AnimDirection attackDirection, float timeScale) {
    AnimInfo* info = GetAnimInfo(id, timeScale);
    if (!info || info->animDatas.empty()) return nullptr;
    int matching = 0;
    for (const AnimData& variant : info->animDatas) matching += variant.direction == attackDirection;
    if (matching == 0) {
        const int pick = Random::Range(0, static_cast<int>(info->animDatas.size()));
        return &info->animDatas[static_cast<size_t>(pick)];
    }
    int pick = Random::Range(0, matching);
    for (AnimData& variant : info->animDatas)
        if (variant.direction == attackDirection && pick-- == 0) return &variant;
    return nullptr;
}

AnimData* CharacterAnim::PlayAnim(AnimData* animData, bool loop, float timeScale, bool playEffect) {
    if (!animData) return nullptr;
    curAnimID = animData->id;
    ClearTracks();
    ApplyTimeScale(*animData, timeScale);
    SetTimeScale(timeScale);
    // A non-looping animation holds its last pose until the next play.
    if (anim) anim->state().SetAnimation(0, animData->anim, loop);
    for (const AnimEffect& effect : animData->effects) PlayEffect(animData->id, playEffect, effect);
    return animData;
}

AnimData* CharacterAnim::PlayAnim(AnimID id, bool loop, float timeScale, int animIdx, bool playEffect) {
    AnimInfo* info = nullptr;
    if (data)
        for (AnimInfo& candidate : data->animInfos)
            if (candidate.id == id && !candidate.animDatas.empty()) info = &candidate;
    if (!info) info = GetAnimInfo(AnimID::Idle, 1.0f);
    if (!info || info->animDatas.empty()) return nullptr;
    for (AnimData& variant : info->animDatas) ApplyTimeScale(variant, 1.0f);
    const int count = static_cast<int>(info->animDatas.size());
    const int index = ((animIdx % count) + count) % count;
    return PlayAnim(&info->animDatas[static_cast<size_t>(index)], loop, timeScale, playEffect);
}

void CharacterAnim::SetTimeScale(float timeScale) {
    if (anim) anim->timeScale = timeScale;
    timeScale_ = timeScale;
}

float CharacterAnim::TimeScale() const { return timeScale_; }

void CharacterAnim::ClearTracks() {
    if (!anim) return;
    anim->state().ClearTracks();
    anim->skeleton().SetToSetupPose();
}

Vec3 CharacterAnim::GetBonePos(std::string_view boneName) const {
    if (anim)
        if (auto position = anim->BoneWorldPosition(boneName)) return *position;
    return rootTf ? rootTf->position() : transform().position();
}

Vec3 CharacterAnim::GetBonePos(BoneID boneID) const {
    if (data)
        if (const BoneData* bone = data->spineData.GetBoneData(boneID)) return GetBonePos(bone->name);
    return rootTf ? rootTf->position() : transform().position();
}

void CharacterAnim::PlayEffect(AnimID id, bool playEffect, const AnimEffect& effect) {
    if (!playEffect && !effect.alwayPlay) return;
    if (effect.fxItems.empty() && effect.sounds.empty()) return;
    // Most effects start with their animation; only a delayed one needs a routine.
    if (effect.delay > 0 && gameObject().activeInHierarchy())
        StartCoroutine(EffectRoutine(id, &effect));
    else
        SpawnEffect(id, effect);
}

Routine CharacterAnim::EffectRoutine(AnimID id, const AnimEffect* effect) {
    for (float t = 0; t < effect->delay; t += Time::deltaTime()) co_await engine::Wait::NextFrame();
    SpawnEffect(id, *effect);
}

void CharacterAnim::SpawnEffect(AnimID id, const AnimEffect& effect) {
    if (!effect.fxItems.empty() && !effect.bone.empty()) {
        const Vec3 at = GetBonePos(effect.bone);
        const ItemID pick =
            effect.fxItems[static_cast<size_t>(Random::Range(0, static_cast<int>(effect.fxItems.size())))];
        if (Taviron::Item* fx = ContentPoolable::Emit(pick)) {
            engine::Transform& tf = fx->transform();
            if (effect.followBone)
                fx->gameObject().SetParent(&gameObject(), false);
            else
                fx->gameObject().SetParent(nullptr, false);
            tf.SetPosition(at);
            tf.localScale = {direction == Direction::Right ? 1.0f : -1.0f, 1, 1};
            tf.localRotation = 0;
        }
    }
    if (effect.sounds.empty() || id == AnimID::Die) return;
    const GameState state = BattleContext::State();
    if (Korvel::Core::SceneState::currentSceneName == Korvel::Core::SceneName::GameScene &&
        (state == GameState::Win || state == GameState::Lose))
        return;
    SoundManager::Play(
        effect.sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(effect.sounds.size())))]);
}

void CharacterAnim::SetSkin(const std::string& skin) {
    skin_ = skin;
    if (anim && !skin.empty()) anim->instance.SetSkin(skin);
}

void CharacterAnim::SetSortingOrder(int order) {
    sortingOrder = order;
    if (anim) MySortingLayer::SetSortingLayer(*anim, SortingLayerID::Character, order);
}

void CharacterAnim::Init() {
    if (!subscribed_) {
        GameEvent::OnUpStarHero.Add(this, &CharacterAnim::OnUpStar);
        if (anim)
            anim->state().SetListener([this](const engine::TrackEvent& e) {
                if (e.type == engine::TrackEvent::Type::Event) OnHandleEvent.Invoke(e.name);
            });
        subscribed_ = true;
    }
    curAnimID = AnimID::None;
    if (data) {
        const auto& skins = data->spineData.skins;
        // The enemy wears the other colourway, so the two sides read apart where they clash.
        if (skins.size() == 3 && root && root->characterSide == CharacterSide::Enemy)
            SetSkin(skins[0]);
        else if (skins.size() == 3)
            SetSkin(skins[Korvel::Core::SceneState::theme == Korvel::Core::Theme::Noel ? 2 : 1]);
        else if (skins.size() > 1)
            SetSkin(skins[1]);
        else if (!skins.empty())
            SetSkin(skins[0]);
    }
    if (root) {
        const float y = root->transform().position().y;
        if (root->characterSide == CharacterSide::Enemy)
            SetSortingOrder(MySortingLayer::OrderForY(y));
        else
            SetSortingOrder(root->id == ItemID::Danh_Xa_3 ? 140 : 150);
    }
    if (idleRoutine) StopCoroutine(idleRoutine);
    idleRoutine = {};
    if (gameObject().activeInHierarchy()) idleRoutine = StartCoroutine(IdleVariety());
}

void CharacterAnim::OnStart() {
    if (idleRoutine) StopCoroutine(idleRoutine);
    idleRoutine = {};
    ClearTracks();
}

void CharacterAnim::OnUpStar(ItemID heroID) {
    if (!root || !data || root->characterSide != CharacterSide::Player || !root->userHero) return;
    const auto& skins = data->spineData.skins;
    const int index = root->userHero->SkinIdx();
    if (index >= 0 && index < static_cast<int>(skins.size())) SetSkin(skins[static_cast<size_t>(index)]);
}

void CharacterAnim::OnDestroy() { GameEvent::OnUpStarHero.Remove(this, &CharacterAnim::OnUpStar); }

Routine CharacterAnim::IdleVariety() {
    AnimInfo* info = GetAnimInfo(AnimID::Idle, 1.0f);
    if (!info || info->animDatas.empty()) co_return;
    const size_t count = info->animDatas.size();
    const size_t second = count > 1 ? 1 : 0;
    size_t shown = static_cast<size_t>(Random::Range(0, static_cast<int>(count)));
    while (true) {
        const int repeat = shown == second ? 1 : Random::Range(3, 7);
        for (int i = 0; i < repeat; ++i) {
            AnimData* played = PlayAnim(&info->animDatas[shown], false, 1.0f, true);
            for (float t = 0; t < played->duration; t += Time::deltaTime())
                co_await engine::Wait::NextFrame();
        }
        size_t next = shown;
        for (size_t i = 0; i < count; ++i)
            if (i != shown) {
                next = i;
                break;
            }
        shown = next;
    }
}
