#include "engine/anim/SkeletonCache.h"

#include "engine/anim/SkeletonJson.h"

namespace engine {

const SkeletonData& SkeletonCache::Get(std::string_view relativePath) {
    const std::string key(relativePath);
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    auto data = std::make_unique<SkeletonData>(SkeletonJson::Read(relativePath));
    return *cache_.emplace(key, std::move(data)).first->second;
}

}  // namespace engine
