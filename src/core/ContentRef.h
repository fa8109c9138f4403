#pragma once
// A handle to part of a pooled object that reads as none once the object is killed, back in its
// pool or handed out again, as well as once it is destroyed. Use it instead of Ref<T> for targets,
// owners and anything else emitted from a pool:
//
//     ContentRef<MainCharacter> target(enemy);
//     if (auto* unit = target.get()) unit->GetHit(...);
//
// For an object that is not pooled it behaves as Ref<T>.
#include <cstdint>

#include "core/ILiveContentPoolable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Vestrel::GameCore {

template <class T>
class ContentRef {
public:
    ContentRef() = default;
    ContentRef(std::nullptr_t) {}
    ContentRef(T* object) : ref_(object) {
        if (!object) return;
        if (ILiveContentPoolable* owner =
                object->gameObject().template GetComponentInParent<ILiveContentPoolable>()) {
            owner_ = owner;
            emission_ = owner->emission();
        }
    }

    T* get() const {
        T* t = ref_.get();
        if (!t) return nullptr;
        if (emission_ != kNotPooled) {
            const ILiveContentPoolable* owner = owner_.get();
            if (!owner || owner->emission() != emission_ || owner->InPool()) return nullptr;
        }
        return t;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = ContentRef(); }

private:
    static constexpr uint32_t kNotPooled = UINT32_MAX;
    engine::Ref<T> ref_;
    engine::Ref<ILiveContentPoolable> owner_;
    uint32_t emission_ = kNotPooled;
};

}  // namespace Vestrel::GameCore
