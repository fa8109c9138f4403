#pragma once
// The sweeping laser beam: fired from the shooter's hand for `duration` seconds, it casts a ray
// along its direction against the opposing side's layer every frame and burns the first unit the
// ray meets, with `dmg`, at most every duration / 3 seconds, and once more 0.15 s after each kill.
// While the ray meets nobody the beam sweeps toward the nearest living opponent at turnSpeed
// degrees a second. It shows the shooter's attack-start effect at the hand while it lasts, and an
// impact where it burns. The beam ends early when its shooter falls, allowing one last burn.
//
// The line is drawn as a bright core (lineRenderer) over a stretched halo picture (glow).
#include <string>
#include <vector>

#include "core/ContentRef.h"
#include "core/Item.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RaycastHit2D.h"

class MainCharacter;
namespace engine {
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class LaserLineRender : public Taviron::Item {
public:
    engine::LineRenderer* lineRenderer = nullptr;
    engine::SpriteRenderer* glow = nullptr;
    engine::Ref<MainCharacter> root;
    engine::Vec3 dir;
    int dmg = 0;
    float duration = 0;
    float hitCoolDown = 0;
    engine::Transform* boneTay = nullptr;
    float turnSpeed = 10;             // degrees a second
    float width = 0.1f;               // the core's width; the halo is four times as wide
    std::vector<std::string> sounds;  // one plays as the beam starts

    LaserLineRender();
    void Fire(MainCharacter* _root, engine::Transform* _boneTay, engine::Vec3 _dir, int _dmg,
              float _duration);

    void Update() override;
    void OnKill() override;

private:
    engine::Routine Beam();
    void Show(engine::Vec3 from, engine::Vec3 to);
    void Hide();
    void TurnToward(engine::Vec3 from, engine::Vec3 point);
    void End();

    Vestrel::GameCore::ContentRef<Taviron::Item> startFx_;
    std::vector<engine::RaycastHit2D> hits_;
    engine::RoutineHandle beaming_;
    float shown_ = 0;  // seconds the line has shown, for its flicker
};
