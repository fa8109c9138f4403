#include "core/AppFocusManager.h"

#include "engine/platform/AppLifecycle.h"

void AppFocusManager::Connect() {
    // Subscribed once: an earlier subscription goes first.
    Disconnect();
    engine::AppLifecycle& app = engine::AppLifecycle::Main();
    focusToken_ = app.FocusChanged().Add([](bool hasFocus) { OnApplicationFocus(hasFocus); });
    pauseToken_ = app.PauseChanged().Add([](bool paused) { OnApplicationPause(paused); });
}

void AppFocusManager::Disconnect() {
    engine::AppLifecycle& app = engine::AppLifecycle::Main();
    app.FocusChanged().Remove(focusToken_);
    app.PauseChanged().Remove(pauseToken_);
    focusToken_ = pauseToken_ = {};
}

void AppFocusManager::Reset() {
    Disconnect();
    appPaused_.Clear();
    isPaused_ = false;
}

void AppFocusManager::SetPaused(bool paused) {
    isPaused_ = paused;
    appPaused_.Invoke(paused);
}
