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
        lifecycle.AddFocusListener([this](bool v) { seen.push_back("focus " + std::to_string(v)); });
        lifecycle.AddPauseListener([this](bool v) { seen.push_back("pause " + std::to_string(v)); });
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
        {"focus lost and back", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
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
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)}, {"pause 1", "pause 0"}},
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

TEST(AppLifecycle, ListenersMayChangeTheListWhileBeingCalled) {
    AppLifecycle lifecycle;
    std::vector<std::string> seen;
    AppLifecycle::Token self = 0, later = 0;
    self = lifecycle.AddPauseListener([&](bool) {
        seen.push_back("self");
        lifecycle.Remove(self);
        lifecycle.Remove(later);
        lifecycle.AddPauseListener([&](bool) { seen.push_back("added"); });
    });
    lifecycle.AddPauseListener([&](bool) { seen.push_back("middle"); });
    later = lifecycle.AddPauseListener([&](bool) { seen.push_back("later"); });

    lifecycle.RaisePauseChanged(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "middle"})) << "removed ones are not called, added ones wait";
    seen.clear();
    lifecycle.RaisePauseChanged(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"middle", "added"}));
}

TEST(AppLifecycle, TokensAreUniqueAcrossFocusAndPause) {
    AppLifecycle lifecycle;
    int focus = 0, pause = 0;
    const auto focusToken = lifecycle.AddFocusListener([&](bool) { ++focus; });
    const auto pauseToken = lifecycle.AddPauseListener([&](bool) { ++pause; });
    EXPECT_NE(focusToken, pauseToken);
    EXPECT_TRUE(lifecycle.Remove(focusToken));
    EXPECT_FALSE(lifecycle.Remove(focusToken));
    lifecycle.RaiseFocusChanged(false);
    lifecycle.RaisePauseChanged(true);
    lifecycle.RaisePauseChanged(true);
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(pause, 2) << "every raise notifies, also without a change";
}

}  // namespace
}  // namespace engine
