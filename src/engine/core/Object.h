#pragma once
// Base of everything that lives in a scene (game objects and components). Each object holds a
// slot in one table with a generation number, so that a Ref<T> to an object that has since been
// destroyed reads as none instead of dangling — the engine's answer to "a destroyed object
// compares equal to null".
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    // Looks an object up by handle; nullptr when the slot was freed or reused. Inline: every
    // Ref read in every frame comes here.
    static Object* Find(uint32_t slot, uint32_t generation) {
        // Slot s lives at s - 1; slot 0, never handed out, wraps past the end.
        const std::vector<Entry>& entries = table_.lists.entries;
        if (slot - 1u >= entries.size()) return nullptr;
        const Entry& e = entries[slot - 1u];
        return e.generation == generation ? e.object : nullptr;
    }
    static size_t LiveCount() { return table_.lists.live; }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    struct Lists {
        std::vector<Entry> entries;
        std::vector<uint32_t> freeSlots;
        size_t live = 0;
    };
    // Ready before any static initialiser runs and never destroyed, so objects that outlive
    // main (a scene held by a static) still find their slots at exit.
    union Table {
        Lists lists;
        constexpr Table() : lists() {}
        ~Table() {}
    };
    static inline Table table_;

    uint32_t slot_;
    uint32_t generation_;
};

// A weak handle to an object: empty once the object is destroyed. Keep these, never raw
// pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->slot();
            generation_ = object->generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        // A Ref<T> is only ever made from a T, so the object in a live slot of this generation is one.
        return static_cast<T*>(Object::Find(slot_, generation_));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { slot_ = generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
