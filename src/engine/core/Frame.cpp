#include "engine/core/Frame.h"

#include "engine/core/Behaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {

void Frame::Step(float unscaledSeconds) {
    Time::Advance(unscaledSeconds);
    Behaviours::UpdateAll();
    Routines::Tick();
    Behaviours::LateUpdateAll();
    Tweens::Tick();
    GameObject::FlushDestroyed();
    SceneManager::ProcessLoads();
    GameObject::FlushDestroyed();
}

}  // namespace engine
