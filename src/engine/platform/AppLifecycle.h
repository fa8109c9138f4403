#pragma once
// The application's focus and pause notifications. The App loop raises them from the window and
// application events (OnSdlEvent does the translation); the game's focus manager listens and tells
// the timers and the ads. Main thread only.
//   focus: the window gained or lost input focus;
//   pause: the app went to the background (minimised on a desktop) or came back.
// Listeners are engine Events: add a callable (removed by its token) or an owner's method.
#include "engine/core/Event.h"

union SDL_Event;

namespace engine {

class AppLifecycle {
public:
    static AppLifecycle& Main();

    Event<bool>& FocusChanged() { return focusChanged_; }  // argument: has focus
    Event<bool>& PauseChanged() { return pauseChanged_; }  // argument: paused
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
    Event<bool> focusChanged_;
    Event<bool> pauseChanged_;
    bool hasFocus_ = true;
    bool paused_ = false;
};

}  // namespace engine
