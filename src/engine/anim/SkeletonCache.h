#pragma once
// Skeleton files parsed once and shared: every unit of a kind, its portrait and the gallery read
// the same SkeletonData. Entries live until Clear, at a fixed address (Skeleton and AnimationState
// keep pointers into them), so clear only when nothing made from them is alive (tests, reloads).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Vec2.h"

namespace engine {

class SkeletonCache {
public:
    // `relativePath` under the content folder ("skeletons/Danh_Gan_1.json"). Throws AssetError for
    // a missing or malformed file; a failed file is not remembered, so a fixed file loads next time.
    static const SkeletonData& Get(std::string_view relativePath);
    // The same, for content that may be broken: none, with the reason in `error`, instead of a throw.
    static const SkeletonData* TryGet(std::string_view relativePath, std::string& error);
    // Where `bone` stands in the skeleton's setup pose (none when it has no such bone), worked out
    // once per file and bone: every unit a template builds asks for its hand points. Throws as Get.
    static std::optional<Vec2> SetupBonePosition(std::string_view relativePath, std::string_view bone);
    static size_t Count() { return cache_.size(); }
    static void Clear() {
        cache_.clear();
        setupBones_.clear();
    }

private:
    static inline std::unordered_map<std::string, std::unique_ptr<SkeletonData>> cache_;
    static inline std::map<std::pair<std::string, std::string>, std::optional<Vec2>, std::less<>> setupBones_;
};

}  // namespace engine
