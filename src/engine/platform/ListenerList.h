#pragma once
// A list of callbacks identified by tokens, for the engine's platform notifications (AppLifecycle).
// Raising is safe against listeners that add or remove listeners (themselves included) while they
// are being called: a listener removed during a raise is not called after its removal, and one
// added during a raise is first called by the next raise.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class ListenerList {
public:
    // 0 is never handed out; tokens are unique across every list of the same signature, so one
    // Remove can serve several lists.
    using Token = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    Token Add(Listener listener) {
        const Token token = ++lastToken_;
        entries_.push_back({token, std::make_shared<Listener>(std::move(listener))});
        return token;
    }

    bool Remove(Token token) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [token](auto& e) { return e.token == token; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

    void Raise(Args... args) {
        // A copy, so that changes made by the listeners do not move the entries under this loop.
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (!Contains(entry.token)) continue;
            (*entry.listener)(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Listener> listener;  // shared: kept alive while a raise is calling it
    };

    bool Contains(Token token) const {
        return std::any_of(entries_.begin(), entries_.end(), [token](auto& e) { return e.token == token; });
    }

    std::vector<Entry> entries_;
    inline static std::atomic<Token> lastToken_{0};
};

}  // namespace engine
