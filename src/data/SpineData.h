#pragma once
// The skeleton description of a unit: the skeleton file, its skins and the bones that play the
// named roles. A configuration carries one for the battle unit (spineData) and one for its picture
// on screens (uiSpineData). The art engineer fills these; until then they are empty, and an empty
// description is valid content.
#include <string>
#include <vector>

#include "data/BoneData.h"

struct SpineData {
    std::string dataAsset;  // skeleton file under assets/, e.g. "skeletons/Danh_Gan_1.json"
    std::string skeletonMaterial;
    std::vector<std::string> skins;     // the skeleton's skin names, in its own order
    std::vector<std::string> AllBones;  // refilled from the skeleton when the content is checked
    std::vector<BoneData> boneDatas;

    // The first role record for boneID, or nothing.
    const BoneData* GetBoneData(BoneID boneID) const {
        for (const BoneData& bone : boneDatas)
            if (bone.id == boneID) return &bone;
        return nullptr;
    }
};
