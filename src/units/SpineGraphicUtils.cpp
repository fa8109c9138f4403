#include "units/SpineGraphicUtils.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/CharacterDataManager.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UiFactory.h"

namespace {

std::int32_t Clamp(std::int32_t index, std::size_t count) {
    return count == 0 ? 0 : std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(count) - 1);
}

const CharacterData* ScreenSkeletonOf(ItemID heroID) {
    const CharacterData* hero = CharacterDataManager::Instance().Get(heroID);
    if (!hero) {
        engine::Log::Error("No hero configuration for portrait " + ToString(heroID));
        return nullptr;
    }
    if (hero->uiSpineData.dataAsset.empty()) {
        engine::Log::Error("No screen skeleton for portrait " + ToString(heroID));
        return nullptr;
    }
    return hero;
}

// Quietly: a missing kind is logged once, when the portrait is built.
std::size_t VariantCount(const CharacterData& hero, AnimID animID) {
    for (const AnimInfo& info : hero.animInfos)
        if (info.id == animID) return info.animDatas.size();
    return 0;
}

}  // namespace

engine::SkeletonGraphic* SpineGraphicUtils::Spawn(ItemID heroID, std::int32_t skinIdx, AnimID animID,
                                                  std::int32_t animIdx, engine::GameObject& parent) {
    const CharacterData* hero = ScreenSkeletonOf(heroID);
    if (!hero) return nullptr;
    const SpineData& skeleton = hero->uiSpineData;
    const engine::SkeletonData* data = nullptr;
    try {
        data = &engine::SkeletonCache::Get(skeleton.dataAsset);
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string("Portrait of ") + ToString(heroID) + ": " + e.what());
        return nullptr;
    }

    auto& object = engine::UiFactory::CreateStretched("Portrait " + ToString(heroID), parent);
    auto& portrait = object.AddComponent<engine::SkeletonGraphic>(*data);
    portrait.raycastTarget = false;
    if (!skeleton.skins.empty())
        portrait.instance.SetSkin(skeleton.skins[Clamp(skinIdx, skeleton.skins.size())]);
    portrait.instance.skeleton.SetSlotsToSetupPose();
    // A kind the hero lacks was logged by the lookup; the portrait then stands in its setup pose.
    if (const AnimInfo* info = hero->GetAnimInfo(animID); info && !info->animDatas.empty())
        portrait.instance.Play(info->animDatas[Clamp(animIdx, info->animDatas.size())].anim, true);
    return &portrait;
}

engine::SkeletonGraphic* SpineGraphicUtils::SpawnRandomAnim(ItemID heroID, std::int32_t skinIdx,
                                                            AnimID animID, engine::GameObject& parent,
                                                            std::int32_t animIndex) {
    if (skinIdx < 0)
        throw std::out_of_range("Portrait of " + ToString(heroID) + ": skin index " +
                                std::to_string(skinIdx));
    const CharacterData* hero = ScreenSkeletonOf(heroID);
    if (!hero) return nullptr;
    std::int32_t variant = 0;
    if (animIndex == 1) {
        const std::size_t count = VariantCount(*hero, animID);
        if (count > 0) variant = engine::Random::Range(0, static_cast<std::int32_t>(count));
    }
    return Spawn(heroID, skinIdx, animID, variant, parent);
}
