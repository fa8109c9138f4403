#pragma once
// One picture of an animated board effect (the merge burst, the merge hint): where it goes, how it
// grows and fades over its stretch of the effect's time. The effect owns its parts' objects and
// calls Apply every frame with its own clock, so a pooled effect replays from the start when it is
// emitted again and a frame allocates nothing.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"

struct FxPart {
    engine::SpriteRenderer* sprite = nullptr;
    engine::Vec3 from, to;  // local positions
    float scaleFrom = 1, scaleTo = 1;
    float alphaFrom = 1, alphaTo = 1;
    float delay = 0, duration = 1;
    engine::Ease ease = engine::Ease::OutCubic;  // of the move and the growth
    float spin = 0;                              // degrees over the stretch

    // A child picture `width` world units wide on a sorting layer, for a part.
    static engine::SpriteRenderer& Make(engine::GameObject& parent, const std::string& picture, float width,
                                        const char* sortingLayer, int order);
    // Poses the part at `seconds` into the effect: hidden before its delay, held at its end after.
    void Apply(float seconds) const;
};
