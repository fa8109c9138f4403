#include "engine/anim/SkeletonCache.h"

#include "engine/anim/SkeletonJson.h"
#include "engine/core/Assets.h"

namespace engine {

const SkeletonData& SkeletonCache::Get(std::string_view relativePath) {
    const std::string key(relativePath);
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    auto data = std::make_unique<SkeletonData>(SkeletonJson::Read(relativePath));
    return *cache_.emplace(key, std::move(data)).first->second;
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
