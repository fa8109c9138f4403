#include "engine/tween/Ease.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.f, 1.f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
    }
    return t;
}

}  // namespace engine
