#pragma once
// A multicast event with the semantics the game relies on: listeners run in the order added;
// adding the same handler of the same object twice runs it twice; removing a handler of an object
// removes every registration of it; changes made while the event is being raised take effect
// from the next raise. Handlers are either a member function of an owner (removable by owner and
// method, as C# delegates are) or any callable (removable by the token Add returns).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler, const void* owner = nullptr) {
        Listener l{nextId_++, owner, {}, std::move(handler)};
        Mutable().push_back(std::move(l));
        return {l.id};
    }
    template <class C>
    EventToken Add(C* owner, void (C::*method)(Args...)) {
        Listener l{nextId_++, owner, MethodKey(method),
                   [owner, method](Args... a) { (owner->*method)(a...); }};
        Mutable().push_back(std::move(l));
        return {l.id};
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        const auto key = MethodKey(method);
        RemoveIf([&](const Listener& l) { return l.owner == owner && l.method == key; });
    }
    void Remove(EventToken token) {
        RemoveIf([&](const Listener& l) { return l.id == token.id; });
    }
    void RemoveOwner(const void* owner) {
        RemoveIf([&](const Listener& l) { return l.owner == owner; });
    }
    void Clear() { listeners_.reset(); }
    size_t Count() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        // Holding the list keeps it alive and unchanged for this raise; writers copy it.
        const std::shared_ptr<const std::vector<Listener>> list = listeners_;
        if (!list) return;
        for (const Listener& l : *list) l.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        uint64_t id;
        const void* owner;
        Key method;
        Handler handler;
    };
    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    // Removing what is not there leaves the list alone: no copy while it is being raised.
    template <class Match>
    void RemoveIf(Match match) {
        if (listeners_ && std::any_of(listeners_->begin(), listeners_->end(), match))
            std::erase_if(Mutable(), match);
    }
    std::vector<Listener>& Mutable() {
        if (!listeners_)
            listeners_ = std::make_shared<std::vector<Listener>>();
        else if (listeners_.use_count() > 1)
            listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
        return *std::const_pointer_cast<std::vector<Listener>>(listeners_);
    }

    std::shared_ptr<const std::vector<Listener>> listeners_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
