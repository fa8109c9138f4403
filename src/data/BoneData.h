#pragma once
// One role of a skeleton's bone: which bone of the authored skeleton plays the left hand, the belly...
#include <string>

#include "data/BoneID.h"

struct BoneData {
    BoneID id = BoneID::TayTrai;
    std::string name;
};
