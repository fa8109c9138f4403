#pragma once
// Scene singletons: one stored instance per type, found (never created) on first access. The
// first object of a type to be created becomes the instance; a second one does not replace it.
// When the stored object is destroyed the store reads as empty and the next access looks again:
// active objects first, then every object of the active scene's hierarchy, inactive ones too.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = instance_.get()) return t;
        T* found = engine::SceneManager::FindObjectOfType<T>(false);
        if (!found) found = engine::SceneManager::FindObjectOfType<T>(true);
        instance_ = found;
        return found;
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

protected:
    Singleton() {
        // The Object base is complete here, so the handle is valid; T's own fields are set later.
        if (!instance_) instance_ = engine::Ref<T>(static_cast<T*>(this));
    }
    ~Singleton() override {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

// The most recently constructed object of a type (the sound player and the content registry are
// reached through it).
template <class T>
class Assistant {
public:
    static T* main() { return main_; }

protected:
    Assistant() { main_ = static_cast<T*>(this); }
    ~Assistant() {
        if (main_ == static_cast<T*>(this)) main_ = nullptr;
    }

private:
    static inline T* main_ = nullptr;
};
