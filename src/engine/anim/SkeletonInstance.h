#pragma once
// A posed, playing skeleton: one Skeleton and the AnimationState that drives it, advanced together.
// What the world renderer (SkeletonRenderer) and the interface one (SkeletonGraphic) both own, so
// that a unit and its portrait play and switch skins the same way.
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

namespace engine {

class SkeletonInstance {
public:
    // Starts in the data's first skin (or its "default" one when it has one), in the setup pose.
    explicit SkeletonInstance(const SkeletonData& data);

    Skeleton skeleton;
    AnimationState state;

    // Every slot shows the skin's picture of the same name from now on. False, logged, for an
    // unknown skin.
    bool SetSkin(std::string_view skin);
    // Clears every track, goes back to the setup pose and plays one animation on track 0 from its
    // start (an unknown name is logged and leaves the setup pose).
    bool Play(std::string_view animation, bool loop);
    // Moves time on by dt seconds, poses the skeleton and places its bones.
    void Advance(float dt);
};

}  // namespace engine
