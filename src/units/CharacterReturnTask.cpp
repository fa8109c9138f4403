#include "units/CharacterReturnTask.h"

namespace Taviron {

engine::Routine CharacterReturnTask::Doing() { co_await engine::Wait::NextFrame(); }

}  // namespace Taviron
