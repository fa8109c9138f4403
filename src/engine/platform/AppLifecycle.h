#pragma once
// The application's focus and pause notifications. The App loop raises them from the window and
// application events (OnSdlEvent does the translation); the game's focus manager listens and tells
// the timers and the ads. Main thread only.
//   focus: the window gained or lost input focus;
//   pause: the app went to the background (minimised on a desktop) or came back.
#include <cstdint>
#include <functional>

#include "engine/platform/ListenerList.h"

union SDL_Event;

namespace engine {

class AppLifecycle {
public:
    using Token = ListenerList<bool>::Token;

    static AppLifecycle& Main();

    Token AddFocusListener(std::function<void(bool hasFocus)> listener) { return focus_.Add(std::move(listener)); }
    Token AddPauseListener(std::function<void(bool paused)> listener) { return pause_.Add(std::move(listener)); }
    // Tokens are unique across both lists.
    bool Remove(Token token) { return focus_.Remove(token) || pause_.Remove(token); }
    void ClearListeners();

    // Every call notifies, even when the state does not change: the listeners count each write.
    void RaiseFocusChanged(bool hasFocus);
    void RaisePauseChanged(bool paused);

    bool HasFocus() const { return hasFocus_; }
    bool IsPaused() const { return paused_; }

    // Translates one SDL event; answers whether it was a focus or pause event. Restoring a window
    // that was not minimised (from maximised, say) raises nothing.
    bool OnSdlEvent(const SDL_Event& event);

private:
    ListenerList<bool> focus_;
    ListenerList<bool> pause_;
    bool hasFocus_ = true;
    bool paused_ = false;
};

}  // namespace engine
