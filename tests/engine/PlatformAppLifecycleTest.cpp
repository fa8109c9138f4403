#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records every notification as text: "focus 0", "pause 1", ...
struct Recorder {
    AppLifecycle lifecycle;
    std::vector<std::string> seen;
    Recorder() {
        lifecycle.FocusChanged().Add([this](bool v) { seen.push_back("focus " + std::to_string(v)); });
        lifecycle.PauseChanged().Add([this](bool v) { seen.push_back("pause " + std::to_string(v)); });
    }
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(AppLifecycle, SdlEventsBecomeFocusAndPause) {
    using Events = std::vector<SDL_Event>;
    using Seen = std::vector<std::string>;
    const std::tuple<const char*, Events, Seen> cases[] = {
        {"focus lost and back",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"focus 0", "focus 1"}},
        {"minimise sends minimised and hidden: one pause, one resume",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_HIDDEN),
          WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause 1", "pause 0"}},
        {"restore from maximised is no resume",
         {WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_MAXIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {}},
        {"phone background and foreground",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         {"pause 1", "pause 0"}},
        {"other events", {AppEvent(SDL_MOUSEMOTION), WindowEvent(SDL_WINDOWEVENT_MOVED)}, {}},
    };
    for (const auto& [name, events, expected] : cases) {
        Recorder r;
        for (const auto& event : events) r.lifecycle.OnSdlEvent(event);
        EXPECT_EQ(r.seen, expected) << name;
        EXPECT_FALSE(r.lifecycle.IsPaused()) << name;
        EXPECT_TRUE(r.lifecycle.HasFocus()) << name;
    }
}

TEST(AppLifecycle, EveryRaiseNotifiesUntilRemoved) {
    AppLifecycle lifecycle;
    int pauses = 0;
    const auto token = lifecycle.PauseChanged().Add([&](bool) { ++pauses; });
    lifecycle.RaisePauseChanged(true);
    lifecycle.RaisePauseChanged(true);
    EXPECT_EQ(pauses, 2) << "a write of the same state still notifies";
    EXPECT_TRUE(lifecycle.IsPaused());
    lifecycle.PauseChanged().Remove(token);
    lifecycle.RaisePauseChanged(false);
    EXPECT_EQ(pauses, 2);
}

}  // namespace
}  // namespace engine
