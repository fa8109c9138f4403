#pragma once
// All variants of one kind of animation of a unit (the attack animations, the idle animations...).
#include <vector>

#include "data/AnimData.h"
#include "data/AnimID.h"

struct AnimInfo {
    AnimID id = AnimID::Idle;
    std::vector<AnimData> animDatas;

    AnimInfo Clone() const {
        AnimInfo copy;
        copy.id = id;
        copy.animDatas.reserve(animDatas.size());
        for (const AnimData& data : animDatas) copy.animDatas.push_back(data.Clone());
        return copy;
    }
};
