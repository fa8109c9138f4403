#include "engine/ui/SkeletonGraphic.h"

#include <algorithm>

#include "engine/anim/SkeletonCache.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/Textures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SkeletonGraphic::SkeletonGraphic(std::string_view skeletonFile)
    : SkeletonGraphic(SkeletonCache::Get(skeletonFile)) {}

SkeletonGraphic::SkeletonGraphic(const SkeletonData& data) : instance(data) { raycastTarget = false; }

Affine2D SkeletonGraphic::SkeletonToScreen(const RectTransform& rt) const {
    const Rect& r = rt.rect();
    const float scale = referenceHeight > 0 ? r.h / referenceHeight : 1;
    // Canvas space is y up like skeleton space: scale, then place the feet in the rectangle.
    return rt.toScreen() * Affine2D{scale, 0, 0, scale, r.x + r.w * origin.x, r.y + r.h * origin.y};
}

std::optional<Vec2> SkeletonGraphic::BoneScreenPosition(const RectTransform& rt,
                                                        std::string_view bone) const {
    const auto local = instance.skeleton.BoneWorldPosition(bone);
    if (!local) return std::nullopt;
    return SkeletonToScreen(rt).Apply(*local);
}

void SkeletonGraphic::Update() { instance.Advance(Time::unscaledDeltaTime() * timeScale); }

void SkeletonGraphic::PrepareWhenStill(const Affine2D& toScreen) {
    const Affine2D& last = lastToScreen_;
    const bool still =
        toScreen.a == last.a && toScreen.b == last.b && toScreen.c == last.c && toScreen.d == last.d;
    lastToScreen_ = toScreen;
    const TrackEntry* playing = instance.state.Current(0);
    if (!still || !playing || !playing->animation) return;
    if (preparedEra_ != Textures::Era()) {  // the textures were all dropped since
        prepared_.clear();
        preparedEra_ = Textures::Era();
    }
    const Prepared key{
        playing->animation, instance.skeleton.CurrentSkin(), toScreen.a, toScreen.b, toScreen.c, toScreen.d};
    if (std::find(prepared_.begin(), prepared_.end(), key) != prepared_.end()) return;
    prepared_.push_back(key);
    SkeletonDrawing::PrepareAnimation(instance.skeleton, *playing->animation, toScreen);
}

void SkeletonGraphic::DrawUi(Renderer& renderer, const RectTransform& rt, float alpha) {
    const Color tint = color.WithAlpha(color.a * alpha);
    const Affine2D toScreen = SkeletonToScreen(rt);
    if (renderer.drawsPixels()) PrepareWhenStill(toScreen);
    SkeletonDrawing::Draw(renderer, instance.skeleton.BuildDrawList(), toScreen, tint);
}

}  // namespace engine
