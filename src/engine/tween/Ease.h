#pragma once
// Easing curves a tween can follow.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

// The eased fraction of progress t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
