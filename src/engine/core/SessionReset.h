#pragma once
// Process-wide values that go back to what they first held at every session reset
// (engine::Session::Reset, which the game's Session::Reset runs). A class registers its statics
// right where it declares them, so a new one cannot be forgotten by a reset kept elsewhere:
//
//     static inline bool isWinning = true;
//     static inline bool hideUI = false;
//     static inline const engine::SessionReset resets_{isWinning, hideUI};
//
// The first value is taken when the registration is made, so it must follow the statics it names
// (inline statics of one class start in the order they are declared). Hooks that a higher layer
// fills once for the whole process, and configuration loaded once, are not registered.
#include <functional>
#include <vector>

namespace engine {

class SessionReset {
public:
    template <class... T>
    explicit SessionReset(T&... values) {
        (Register(values), ...);
    }
    SessionReset(const SessionReset&) = delete;
    SessionReset& operator=(const SessionReset&) = delete;

    // Puts every registered value back to its first value, in the order they were registered.
    static void ResetAll();

private:
    template <class T>
    static void Register(T& value) {
        Resets().push_back([&value, first = value] { value = first; });
    }
    static std::vector<std::function<void()>>& Resets();
};

}  // namespace engine
