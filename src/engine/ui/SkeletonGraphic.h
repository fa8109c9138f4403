#pragma once
// A skeleton inside the interface: the hero portraits of the roster, card and reward screens. It
// owns its posed skeleton and animation state (shared data from SkeletonCache), advances them on
// real time so that a portrait keeps moving while a popup has paused the game, and draws them in
// its RectTransform: the skeleton's origin (the figure's feet) sits at `origin` (fractions of the
// rectangle), and `referenceHeight` skeleton units fill the rectangle's height. It catches no
// presses unless told.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonInstance.h"
#include "engine/core/Affine2D.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic {
public:
    // Throws AssetError when the file is missing or malformed.
    explicit SkeletonGraphic(std::string_view skeletonFile);
    explicit SkeletonGraphic(const SkeletonData& data);

    SkeletonInstance instance;
    Vec2 origin{0.5f, 0.08f};
    float referenceHeight = 150;
    float timeScale = 1;

    // Skeleton space to screen pixels inside `rect` as last laid out.
    Affine2D SkeletonToScreen(const RectTransform& rect) const;
    // A bone's screen position (pixels, y down) in the rectangle; none for an unknown bone.
    std::optional<Vec2> BoneScreenPosition(const RectTransform& rect, std::string_view bone) const;

    void Update() override;
    bool WantsUpdate() const override { return true; }
    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;

private:
    // A portrait standing still (no longer growing in with its popup) has the pictures of the
    // animation on its first track made at once, at the size it stands at: it would otherwise meet
    // new sizes frame after frame for as long as it plays. Once per animation, skin and size (a
    // reward screen may play another variant each time it opens).
    void PrepareWhenStill(const Affine2D& toScreen);

    struct Prepared {
        const Animation* animation = nullptr;
        const Skin* skin = nullptr;
        float a = 0, b = 0, c = 0, d = 0;
        bool operator==(const Prepared&) const = default;
    };
    std::vector<Prepared> prepared_;
    uint64_t preparedEra_ = 0;
    Affine2D lastToScreen_{0, 0, 0, 0, 0, 0};
};

}  // namespace engine
