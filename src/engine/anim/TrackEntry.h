#pragma once
// An animation playing (or waiting to play) on one track of an AnimationState. Read-only to
// callers; valid until the next call that changes the state.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"

namespace engine {

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    // Seconds of the animation's own time played since it started (speeds already applied).
    double trackTime = 0;
    // Up to where events and completions have been reported; below 0 before the first update, so
    // that keys at time 0 are reported too.
    double reportedTo = -1;
    // Queued entries only: the previous entry's trackTime at which this one takes over.
    double startAt = 0;
    bool loopCapWarned = false;

    // Where in the animation the pose is taken: wrapped while looping, else held at the end.
    float AnimationTime() const {
        const double duration = animation->Duration();
        if (duration <= 0) return 0;
        if (loop) return static_cast<float>(std::fmod(trackTime, duration));
        return static_cast<float>(std::min(trackTime, duration));
    }
};

}  // namespace engine
