#include "engine/anim/SkeletonInstance.h"

namespace engine {

SkeletonInstance::SkeletonInstance(const SkeletonData& data) : skeleton(data), state(data) {
    // A file without a "default" skin holds complete skins only; without one set, nothing shows.
    if (!data.DefaultSkin() && !data.Skins().empty()) skeleton.SetSkin(data.Skins().front().Name());
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
}

bool SkeletonInstance::SetSkin(std::string_view skin) { return skeleton.SetSkin(skin); }

bool SkeletonInstance::Play(std::string_view animation, bool loop) {
    state.ClearTracks();
    skeleton.SetToSetupPose();
    return state.SetAnimation(0, animation, loop);
}

void SkeletonInstance::Advance(float dt) {
    state.Update(dt);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

}  // namespace engine
