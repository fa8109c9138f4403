#pragma once
// The blink (TocBien): one jump up or down by y plus a random step, with a small sideways jitter.
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterTocBienTask : public CharacterTask {
public:
    CharacterTocBienTask() { priority = static_cast<int>(TaskPriority::TocBien); }
    float y = 0;
    engine::Routine Doing() override;
};

}  // namespace Taviron
