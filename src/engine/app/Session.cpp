#include "engine/app/Session.h"

#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SessionReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiInput.h"

namespace engine {

void Session::Reset(std::uint64_t seed) {
    // Objects go first: destroying them may stop routines and tweens of their own.
    SceneManager::UnloadAll();
    Routines::Clear();
    Tweens::KillAll();
    Time::Reset();
    Random::Seed(seed);
    Input::Reset();
    UiInput::Reset();
    SessionReset::ResetAll();  // every static registered beside its declaration
}

}  // namespace engine
