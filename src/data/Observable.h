#pragma once
// A value that tells its listeners when it is written: a unit's hit points drive its death and its
// bar. Copying copies the value only; the listeners belong to the object that subscribed them, so
// a private copy of a configuration starts with none. Every write of a unit's hit points passes
// here, so a write that nobody answers by changing the listener list allocates nothing.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

template <class T>
class Observable {
public:
    using Listener = std::function<void(const T&)>;
    using Token = std::uint32_t;

    Observable() = default;
    explicit Observable(T value) : value_(std::move(value)) {}
    Observable(const Observable& other) : value_(other.value_) {}
    Observable& operator=(const Observable& other) {
        value_ = other.value_;
        return *this;
    }

    const T& Value() const { return value_; }
    operator const T&() const { return value_; }

    // Notifies every listener, also when the value does not change: a second lethal hit must
    // still reach the unit, which ignores it because it is already dead.
    void Set(T value) {
        value_ = std::move(value);
        // A listener may unsubscribe itself: the event keeps the list it walks and copies it only
        // for such a change.
        listeners_.Invoke(value_);
    }
    Observable& operator=(T value) {
        Set(std::move(value));
        return *this;
    }

    Token AddListener(Listener listener) {
        return static_cast<Token>(listeners_.Add(std::move(listener)).id);
    }
    void RemoveListener(Token token) { listeners_.Remove(engine::EventToken{token}); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

private:
    T value_{};
    engine::Event<const T&> listeners_;
};
