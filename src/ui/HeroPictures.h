#pragma once
// The unit portraits of one popup (the lucky spin, the new-character reward, the unit pack): one
// picture per unit kind, made the first time that kind is shown and kept for the popup's life, so
// showing a unit again costs nothing. Showing one hides the others. The picture wears the theme's
// skin (the winter one under Noel) and loops the asked animation.
//
//     pictures.Show(ItemID::Danh_Gan_3, AnimID::Victory, *heroTf, HeroPictures::Variant::Random);
#include <utility>
#include <vector>

#include "data/AnimID.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SkeletonGraphic.h"

class HeroPictures {
public:
    // Which variant of the animation a new picture plays: a random one, the one at index 10 (the
    // last when there are fewer), as the unit pack shows its victory, or the first.
    enum class Variant { Random, Tenth, First };

    static constexpr std::int32_t kNoelSkin = 2, kNormalSkin = 1;
    // The skin index of the process theme.
    static std::int32_t ThemeSkin();

    // Hides every picture, then shows `heroID`'s under `parent` (stretched over it, unrotated, in
    // front of its siblings). A picture already made gets the theme's skin and its set-up pose
    // again and plays `animID` from its start. None, logged, for a unit without a portrait.
    engine::SkeletonGraphic* Show(ItemID heroID, AnimID animID, engine::GameObject& parent, Variant variant);
    // The same in the screen skeleton's skin `skin` (clamped to its skins), e.g. a hero's look for
    // its evolutions (SpineData::PlayerSkin).
    engine::SkeletonGraphic* Show(ItemID heroID, AnimID animID, engine::GameObject& parent, Variant variant,
                                  std::int32_t skin);
    void HideAll();
    engine::SkeletonGraphic* Find(ItemID heroID) const;
    size_t size() const { return spawned_.size(); }

private:
    std::vector<std::pair<ItemID, engine::Ref<engine::SkeletonGraphic>>> spawned_;
};
