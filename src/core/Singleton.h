#pragma once
// Scene singletons: one stored instance per type, found (never created) on first access. The
// first object of a type to be created becomes the instance; a second one does not replace it.
// When the stored object is destroyed the store reads as empty and the next access looks again:
// active objects first, then every object of the active scene's hierarchy, inactive ones too.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

// Both bases register the object while it is still being built (or unbuilt), when it is not yet
// (or no longer) a T: they hold it as their own type and only hand it out as a T once complete.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (Singleton* stored = instance_.get()) return static_cast<T*>(stored);
        T* found = engine::SceneManager::FindObjectOfType<T>(false);
        if (!found) found = engine::SceneManager::FindObjectOfType<T>(true);
        instance_ = found;
        return found;
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

protected:
    Singleton() {
        if (!instance_) instance_ = this;
    }
    ~Singleton() override {
        if (instance_.get() == this) instance_.reset();
    }

private:
    static inline engine::Ref<Singleton> instance_;
};

// The most recently constructed object of a type (the sound player and the content registry are
// reached through it).
template <class T>
class Assistant {
public:
    static T* main() { return static_cast<T*>(main_); }

protected:
    Assistant() { main_ = this; }
    ~Assistant() {
        if (main_ == this) main_ = nullptr;
    }

private:
    static inline Assistant* main_ = nullptr;
};
