/*
 * Places an animated skeleton in the scene and on screen. Update moves the pose on by the frame's
 * time; drawing and bounds then take the draw list of that pose, map it through the object's
 * transform and the camera, and leave the quads to SkeletonDrawing. PreparePictures uses the same
 * map to fill the texture cache ahead of drawing, and its record of finished work is shared by all
 * instances.
 */
#include "engine/render/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/SkeletonCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/Textures.h"

namespace engine {

SkeletonRenderer::SkeletonRenderer(std::string_view skeletonFile)
    : SkeletonRenderer(SkeletonCache::Get(skeletonFile)) {}

SkeletonRenderer::SkeletonRenderer(const SkeletonData& data) : instance(data) {}

Affine2D SkeletonRenderer::SkeletonToWorld() const {
    // The right-hand factor applies first: with unitScale 0.01 the point (0, 100) becomes (0, 1),
    // and only then does the object's transform turn and move it, so its position is not scaled.
    return transform().WorldMatrix() * Affine2D{unitScale, 0, 0, unitScale, 0, 0};
}

std::optional<Vec3> SkeletonRenderer::BoneWorldPosition(std::string_view bone) const {
    const auto local = instance.skeleton.BoneWorldPosition(bone);
    if (!local) return std::nullopt;
    const Vec2 world = SkeletonToWorld().Apply(*local);
    return Vec3{world.x, world.y, transform().position().z};
}

void SkeletonRenderer::Update() {
    instance.Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale);
}

Affine2D SkeletonRenderer::ToScreen(const Camera& camera) const {
    // The camera is orthographic: three points give its whole (affine) world-to-screen map.
    const Vec2 o = camera.WorldToScreen({0, 0, 0});
    const Vec2 x = camera.WorldToScreen({1, 0, 0}) - o, y = camera.WorldToScreen({0, 1, 0}) - o;
    // The differences are the images of the world axes: if the origin lands on (400, 300) and (1,
    // 0, 0) on (500, 300), x is (100, 0).
    return Affine2D{x.x, x.y, y.x, y.y, o.x, o.y} * SkeletonToWorld();
}

Rect SkeletonRenderer::ScreenBounds(const Camera& camera) {
    return SkeletonDrawing::Bounds(instance.skeleton.BuildDrawList(), ToScreen(camera));
}

void SkeletonRenderer::PreparePictures(const Camera& camera) {
    const Affine2D toScreen = ToScreen(camera);
    // Where on screen it stands changes only how sizes round, which Prepare already allows for.
    struct Prepared {
        const SkeletonData* data;
        const Skin* skin;
        float a, b, c, d;
        bool operator==(const Prepared&) const = default;
    };
    static std::vector<Prepared> prepared;
    static uint64_t preparedIn = 0;
    if (preparedIn != Textures::Era()) {  // the textures were all dropped since
        prepared.clear();
        preparedIn = Textures::Era();
    }
    // Data and skin compare by address and the scales exactly, so a changed skin or zoom is
    // prepared anew.
    const Prepared key{&instance.skeleton.Data(),
                       instance.skeleton.CurrentSkin(),
                       toScreen.a,
                       toScreen.b,
                       toScreen.c,
                       toScreen.d};
    if (std::find(prepared.begin(), prepared.end(), key) != prepared.end()) return;
    prepared.push_back(key);
    for (const Animation& animation : instance.skeleton.Data().Animations())
        SkeletonDrawing::PrepareAnimation(instance.skeleton, animation, toScreen);
}

void SkeletonRenderer::Draw(const Camera& camera, Renderer& renderer) {
    // Saves building a draw list whose every picture the tint would hide.
    if (color.a <= 0) return;
    SkeletonDrawing::Draw(renderer, instance.skeleton.BuildDrawList(), ToScreen(camera), color);
}

}  // namespace engine
