#pragma once
// One bone of a Skeleton as posed this frame: its local transform (written by animations or by
// hand) and the world matrix Skeleton::UpdateWorldTransform derives from it, parent first.
#include "engine/anim/BoneData.h"
#include "engine/core/Affine2D.h"
#include "engine/core/Vec2.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    Affine2D world;  // bone space to the skeleton's world (its position, scale and flip applied)

    void SetToSetupPose() {
        x = data->x;
        y = data->y;
        rotation = data->rotation;
        scaleX = data->scaleX;
        scaleY = data->scaleY;
        shearX = data->shearX;
        shearY = data->shearY;
    }
    Vec2 WorldPosition() const { return {world.tx, world.ty}; }
};

}  // namespace engine
