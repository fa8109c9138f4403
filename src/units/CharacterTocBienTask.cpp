#include "units/CharacterTocBienTask.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Taviron {

engine::Routine CharacterTocBienTask::Doing() {
    co_await engine::Wait::NextFrame();
    if (!rootTf) co_return;
    // The draws come in this order so that a seed repeats the same jumps.
    const int r = engine::Random::Range(0, 100);
    const float d = engine::Random::Range(0.1f, 0.5f);
    const float j = engine::Random::Range(-0.5f, 0.5f);
    const engine::Vec3 at = rootTf->position();
    const float newY = r <= 50 ? at.y + y + d : at.y - y - d;
    rootTf->SetPosition({at.x + j, newY, 0});
}

}  // namespace Taviron
