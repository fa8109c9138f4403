#pragma once
// The game's view of the app's focus and pause state. The platform says when the window gains or
// loses focus and when the app goes to the background; this turns both into one flag, IsPaused
// (true exactly while the app has no focus, or the pause state when that changes), and raises
// AppPaused(value) on every write of it, for the timers and the ads.
//
//     AppFocusManager::Connect();                       // once, at start-up
//     AppFocusManager::AppPaused().Add(this, &TimeSchedule::OnAppPaused);
#include "engine/core/Event.h"

class AppFocusManager {
public:
    // Listens to the platform's focus and pause notifications; calling it again subscribes once.
    static void Connect();
    static void Disconnect();

    static bool IsPaused() { return isPaused_; }
    static engine::Event<bool>& AppPaused() { return appPaused_; }

    static void OnApplicationFocus(bool hasFocus) { SetPaused(!hasFocus); }
    static void OnApplicationPause(bool paused) { SetPaused(paused); }

    // Tests: not paused, no listener, not connected.
    static void Reset();

private:
    static void SetPaused(bool paused);

    static inline bool isPaused_ = false;
    static inline engine::Event<bool> appPaused_;
    static inline engine::EventToken focusToken_, pauseToken_;
};
