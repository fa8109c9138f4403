#pragma once
// The skeleton description of a unit: the skeleton file, its skins and the bones that play the
// named roles. A configuration carries one for the battle unit (spineData) and one for its picture
// on screens (uiSpineData). The art engineer fills these; until then they are empty, and an empty
// description is valid content.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SceneState.h"
#include "data/BoneData.h"

struct SpineData {
    std::string dataAsset;  // skeleton file under assets/, e.g. "skeletons/Danh_Gan_1.json"
    std::string skeletonMaterial;
    std::vector<std::string> skins;     // the skeleton's skin names, in its own order
    std::vector<std::string> AllBones;  // refilled from the skeleton when the content is checked
    std::vector<BoneData> boneDatas;

    // The skins are looks by side and theme, not by evolution: "alt" is the enemy's colourway and
    // "noel" the winter theme's look; every other skin is a player's look, one per evolution in
    // its order (the shipped units have one, "normal"). The index of the skin a player's hero with
    // `evolutions` evolutions wears in `theme`: never the enemy's, the last look once past it, 0
    // when there is no skin (or only the enemy's).
    std::int32_t PlayerSkin(std::int32_t evolutions, Korvel::Core::Theme theme) const {
        std::int32_t noel = -1;
        std::vector<std::int32_t> looks;
        for (std::size_t i = 0; i < skins.size(); ++i) {
            if (skins[i] == "noel")
                noel = static_cast<std::int32_t>(i);
            else if (skins[i] != "alt")
                looks.push_back(static_cast<std::int32_t>(i));
        }
        if (noel >= 0 && (theme == Korvel::Core::Theme::Noel || looks.empty())) return noel;
        if (looks.empty()) return 0;
        const auto last = static_cast<std::int32_t>(looks.size()) - 1;
        return looks[static_cast<std::size_t>(evolutions < 0 ? 0 : (evolutions > last ? last : evolutions))];
    }

    // The first role record for boneID, or nothing.
    const BoneData* GetBoneData(BoneID boneID) const {
        for (const BoneData& bone : boneDatas)
            if (bone.id == boneID) return &bone;
        return nullptr;
    }
};
