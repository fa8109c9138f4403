#include "ui/HeroPictures.h"

#include <algorithm>

#include "core/SceneState.h"
#include "data/CharacterDataManager.h"
#include "engine/core/Random.h"
#include "units/SpineGraphicUtils.h"

namespace {
constexpr std::int32_t kPackVariant = 10;

// The variant index of `animID` a picture plays: random, or the tenth (the last of fewer).
std::int32_t VariantOf(const CharacterData& hero, AnimID animID, HeroPictures::Variant variant) {
    const AnimInfo* info = hero.GetAnimInfo(animID);
    const auto count = static_cast<std::int32_t>(info ? info->animDatas.size() : 0);
    if (count == 0) return 0;
    if (variant == HeroPictures::Variant::Tenth) return std::min(kPackVariant, count - 1);
    if (variant == HeroPictures::Variant::First) return 0;
    return engine::Random::Range(0, count);
}
}  // namespace

std::int32_t HeroPictures::ThemeSkin() {
    return Korvel::Core::SceneState::theme == Korvel::Core::Theme::Noel ? kNoelSkin : kNormalSkin;
}

engine::SkeletonGraphic* HeroPictures::Find(ItemID heroID) const {
    for (const auto& [id, picture] : spawned_)
        if (id == heroID) return picture.get();
    return nullptr;
}

void HeroPictures::HideAll() {
    for (const auto& entry : spawned_)
        if (engine::SkeletonGraphic* picture = entry.second.get()) picture->gameObject().SetActive(false);
}

engine::SkeletonGraphic* HeroPictures::Show(ItemID heroID, AnimID animID, engine::GameObject& parent,
                                            Variant variant) {
    return Show(heroID, animID, parent, variant, ThemeSkin());
}

engine::SkeletonGraphic* HeroPictures::Show(ItemID heroID, AnimID animID, engine::GameObject& parent,
                                            Variant variant, std::int32_t skin) {
    HideAll();
    const CharacterData* hero = CharacterDataManager::Instance().Get(heroID);
    if (!hero) return nullptr;
    skin = std::max(0, skin);
    if (engine::SkeletonGraphic* picture = Find(heroID)) {
        const std::vector<std::string>& skins = hero->uiSpineData.skins;
        if (!skins.empty())
            picture->instance.SetSkin(skins[static_cast<size_t>(
                std::min<std::int32_t>(skin, static_cast<std::int32_t>(skins.size()) - 1))]);
        picture->instance.skeleton.SetSlotsToSetupPose();
        // The animation too: a picture first made for a won battle must not cheer a lost one.
        if (const AnimInfo* info = hero->GetAnimInfo(animID); info && !info->animDatas.empty())
            picture->instance.Play(
                info->animDatas[static_cast<size_t>(VariantOf(*hero, animID, variant))].anim, true);
        picture->gameObject().SetActive(true);
        return picture;
    }
    engine::SkeletonGraphic* picture =
        SpineGraphicUtils::Spawn(heroID, skin, animID, VariantOf(*hero, animID, variant), parent);
    if (!picture) return nullptr;
    engine::Transform& t = picture->transform();
    t.localRotation = 0;
    t.localScale = {1, 1, 1};
    spawned_.emplace_back(heroID, picture);
    return picture;
}
