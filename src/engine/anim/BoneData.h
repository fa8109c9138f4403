#pragma once
// The setup pose of one bone as authored: where it sits in its parent's space. Shared, read-only
// data owned by SkeletonData; each Skeleton keeps its own posed copy in Bone.
#include <string>

namespace engine {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // -1 for a root bone
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees
};

}  // namespace engine
