#include "engine/app/Frame.h"

#include "engine/core/Behaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"

namespace engine {

void Frame::Step(float unscaledSeconds) {
    Time::Advance(unscaledSeconds);
    Behaviours::UpdateAll();
    Routines::Tick();
    Behaviours::LateUpdateAll();
    Tweens::Tick();
    Physics2D::Simulate(Time::deltaTime());  // after everything that moves objects this frame
    GameObject::FlushDestroyed();
    SceneManager::ProcessLoads();
    GameObject::FlushDestroyed();
}

}  // namespace engine
