#pragma once
// Hero portraits for screens: a hero's screen skeleton (its configuration's uiSpineData) placed as
// an interface element under a parent, in a chosen skin, looping one variant of an animation kind.
// The roster, the reward spin, the card screens and the stronger-unit offer all show heroes this
// way. Portraits play on real time (a popup that pauses the game keeps them moving) and take no
// presses unless the caller turns `raycastTarget` on.
//
//     auto* hero = SpineGraphicUtils::SpawnRandomAnim(ItemID::Danh_Gan_3, 1, AnimID::Victory, slot, 1);
#include <cstdint>

#include "data/AnimID.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SkeletonGraphic.h"

class SpineGraphicUtils {
public:
    // A portrait stretched over `parent`: skin `skinIdx` clamped to the skins there are, variant
    // `animIdx` (at most the last one) of the kind `animID`, looping on track 0. None, logged, when
    // the hero has no configuration or no screen skeleton, or its skeleton file cannot be read.
    static engine::SkeletonGraphic* Spawn(ItemID heroID, std::int32_t skinIdx, AnimID animID,
                                          std::int32_t animIdx, engine::GameObject& parent);
    // The same, playing a random variant when `animIndex` is 1 and the first one otherwise. A
    // negative skin index is the caller's mistake and throws std::out_of_range.
    static engine::SkeletonGraphic* SpawnRandomAnim(ItemID heroID, std::int32_t skinIdx, AnimID animID,
                                                    engine::GameObject& parent, std::int32_t animIndex);
};
