#include "engine/anim/SkeletonCache.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/core/Assets.h"

namespace engine {

const SkeletonData& SkeletonCache::Get(std::string_view relativePath) {
    const std::string key(relativePath);
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    auto data = std::make_unique<SkeletonData>(SkeletonJson::Read(relativePath));
    return *cache_.emplace(key, std::move(data)).first->second;
}

std::optional<Vec2> SkeletonCache::SetupBonePosition(std::string_view relativePath, std::string_view bone) {
    std::pair<std::string, std::string> key(relativePath, bone);
    if (auto it = setupBones_.find(key); it != setupBones_.end()) return it->second;
    Skeleton skeleton(Get(relativePath));
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    const std::optional<Vec2> at = skeleton.BoneWorldPosition(bone);
    setupBones_.emplace(std::move(key), at);
    return at;
}

const SkeletonData* SkeletonCache::TryGet(std::string_view relativePath, std::string& error) {
    try {
        return &Get(relativePath);
    } catch (const AssetError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
