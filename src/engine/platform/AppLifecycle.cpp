#include "engine/platform/AppLifecycle.h"

#include <SDL.h>

namespace engine {

AppLifecycle& AppLifecycle::Main() {
    static AppLifecycle lifecycle;
    return lifecycle;
}

void AppLifecycle::ClearListeners() {
    focusChanged_.Clear();
    pauseChanged_.Clear();
}

void AppLifecycle::RaiseFocusChanged(bool hasFocus) {
    hasFocus_ = hasFocus;
    focusChanged_.Invoke(hasFocus);
}

void AppLifecycle::RaisePauseChanged(bool paused) {
    paused_ = paused;
    pauseChanged_.Invoke(paused);
}

bool AppLifecycle::OnSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            RaisePauseChanged(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            RaisePauseChanged(false);
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    RaiseFocusChanged(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    RaiseFocusChanged(false);
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!paused_) RaisePauseChanged(true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (paused_) RaisePauseChanged(false);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace engine
