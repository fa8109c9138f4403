#include "engine/core/Component.h"

#include "engine/core/Behaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"

namespace engine {

Component::~Component() {
    if (onEnableCalled_) Behaviours::Remove(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::Update() { Behaviours::idle_ = this; }

void Component::LateUpdate() { Behaviours::idle_ = this; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    if (!gameObject_) return;
    const bool objectActive = gameObject_->activeInHierarchy() && !destroyed_;
    if (objectActive && !awoken_) {
        awoken_ = true;
        Awake();
    }
    const bool wanted = gameObject_->activeInHierarchy() && enabled_ && !destroyed_;
    if (wanted && !onEnableCalled_) {
        onEnableCalled_ = true;
        Behaviours::Add(*this);
        OnEnable();
    } else if (!wanted && onEnableCalled_) {
        onEnableCalled_ = false;
        Behaviours::Remove(*this);
        Routines::StopAll(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Routines::Start(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAll(*this); }

}  // namespace engine
