#pragma once
// A skeleton in the world: the renderable a battle unit carries. It owns a posed skeleton and its
// animation state (SkeletonInstance) made from shared, parsed-once data (SkeletonCache), advances
// them every Update on scaled game time (so a paused game freezes its units) times `timeScale`,
// and draws the region attachments at its object's transform. Skeleton units are scaled by
// `unitScale` into world units (0.01: a 100-unit-tall figure stands one world unit high); the
// skeleton's own scaleX mirrors it (-1 faces left), and `color` tints every picture.
//
//     auto& unit = object.AddComponent<SkeletonRenderer>("skeletons/Danh_Gan_1.json");
//     unit.SetSortingLayer("Character");
//     unit.instance.SetSkin("normal");
//     unit.instance.Play("idle_1", true);
//     Vec3 belly = *unit.BoneWorldPosition("belly");
#include <optional>
#include <string_view>

#include "engine/anim/SkeletonInstance.h"
#include "engine/core/Affine2D.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderable.h"

namespace engine {

class SkeletonRenderer : public Renderable {
public:
    // Throws AssetError when the file is missing or malformed.
    explicit SkeletonRenderer(std::string_view skeletonFile);
    explicit SkeletonRenderer(const SkeletonData& data);

    SkeletonInstance instance;
    float unitScale = 0.01f;
    float timeScale = 1;
    bool unscaledTime = false;  // advance on real time (units shown while the game is paused)
    Color color = Color::White();

    Skeleton& skeleton() { return instance.skeleton; }
    AnimationState& state() { return instance.state; }

    // Skeleton space to world space: the object's transform and unitScale.
    Affine2D SkeletonToWorld() const;
    // Where a bone is after the last Update (or since construction), in world space; none for a
    // bone the skeleton does not have.
    std::optional<Vec3> BoneWorldPosition(std::string_view bone) const;
    // The screen rectangle its pictures cover as `camera` sees them now.
    Rect ScreenBounds(const Camera& camera);
    // Rasterises every picture its animations show, at the sizes they show them as `camera` sees
    // this skeleton now (each animation sampled several times a frame), drawing nothing: what a
    // battle does before it starts, so that its frames rasterise nothing. A skeleton of the same
    // data, skin and scale on screen as one prepared before costs nothing.
    void PreparePictures(const Camera& camera);

    void Update() override;
    bool WantsUpdate() const override { return true; }
    void Draw(const Camera& camera, Renderer& renderer) override;

private:
    Affine2D ToScreen(const Camera& camera) const;
};

}  // namespace engine
