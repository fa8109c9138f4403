#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(float unscaledSeconds) {
    unscaledDelta_ = std::max(0.f, unscaledSeconds);
    delta_ = unscaledDelta_ * std::max(0.f, timeScale);
    // Elapsed times accumulate in double so that hours of play keep millisecond precision.
    timeD_ += delta_;
    unscaledTimeD_ += unscaledDelta_;
    time_ = static_cast<float>(timeD_);
    unscaledTime_ = static_cast<float>(unscaledTimeD_);
    ++frameCount_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0;
    timeD_ = unscaledTimeD_ = 0;
    frameCount_ = 0;
    timeScale = 1.f;
}

}  // namespace engine
