#pragma once
// A value that tells its listeners when it is written: a unit's hit points drive its death and its
// bar. Copying copies the value only; the listeners belong to the object that subscribed them, so
// a private copy of a configuration starts with none.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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
        // A listener may unsubscribe itself; walk a snapshot.
        const std::vector<Entry> listeners = listeners_;
        for (const Entry& entry : listeners) entry.listener(value_);
    }
    Observable& operator=(T value) {
        Set(std::move(value));
        return *this;
    }

    Token AddListener(Listener listener) {
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void RemoveListener(Token token) {
        std::erase_if(listeners_, [token](const Entry& entry) { return entry.token == token; });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    T value_{};
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
};
