#pragma once
// A task that waits one frame and ends (kept for templates that list it).
#include "units/CharacterTask.h"

namespace Taviron {

class CharacterReturnTask : public CharacterTask {
public:
    CharacterReturnTask() { priority = static_cast<int>(TaskPriority::TocBien); }
    engine::Routine Doing() override;
};

}  // namespace Taviron
