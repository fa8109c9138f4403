#pragma once
// A behaviour attached to a GameObject, with the engine's life cycle: Awake once when its object
// first becomes active, OnEnable / OnDisable as it becomes active-and-enabled or stops being so,
// Start before its first Update, Update and LateUpdate every frame while active-and-enabled,
// OnDestroy once when destroyed. Routines started on a component stop when it is disabled.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return onEnableCalled_; }

    // Runs the routine to its first suspension now, then once per frame after Update.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty forms tell the frame loop that this component has nothing to do each frame.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // True for components with per-frame behaviour; Transform-like data components say false so
    // the frame loop skips them.
    virtual bool WantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class Behaviours;
    friend class Routines;
    void RefreshEnabledState();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroyed_ = false;
    uint64_t order_ = 0;  // registration order in the frame loop
    // Routines listed on this component (Routines counts them): most components never start one,
    // and disabling those need not look through every routine running.
    uint32_t routines_ = 0;
};

}  // namespace engine
