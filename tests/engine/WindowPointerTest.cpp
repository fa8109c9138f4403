#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerQueue.h"
#include "engine/input/WindowPointer.h"

using namespace engine;
using Change = Input::Change;

namespace {

// A phone-shaped window of 540 x 960 points drawn at twice as many pixels (HiDPI).
constexpr Vec2 kPoints{540, 960}, kPixels{1080, 1920};

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// What SDL adds of its own for a first finger: the same touch again as the mouse.
SDL_Event TouchAsMouse(Uint32 type) {
    return type == SDL_MOUSEMOTION ? Motion(270, 480, SDL_TOUCH_MOUSEID)
                                   : Button(type, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
}

struct Step {
    SDL_Event event;
    std::optional<WindowPointer::Change> expected;
};
WindowPointer::Change Is(Change change, float x, float y) { return {change, {x, y}}; }

}  // namespace

TEST(WindowPointer, MouseAndFingersAreOnePointerInOutputPixels) {
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a click, in pixels of the HiDPI window",
         {{Button(SDL_MOUSEBUTTONDOWN, 10, 20), Is(Change::Down, 20, 40)},
          {Motion(30, 40), Is(Change::Move, 60, 80)},
          {Button(SDL_MOUSEBUTTONUP, 30, 40), Is(Change::Up, 60, 80)},
          {Motion(31, 41), Is(Change::Move, 62, 82)}}},
        {"a tap: the finger's events, not SDL's mouse copies of them",
         {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), Is(Change::Down, 540, 480)},
          {TouchAsMouse(SDL_MOUSEBUTTONDOWN), std::nullopt},
          {Finger(SDL_FINGERMOTION, 1, 0.75f, 0.5f), Is(Change::Move, 810, 960)},
          {TouchAsMouse(SDL_MOUSEMOTION), std::nullopt},
          {Finger(SDL_FINGERUP, 1, 0.75f, 0.5f), Is(Change::Up, 810, 960)},
          {TouchAsMouse(SDL_MOUSEBUTTONUP), std::nullopt}}},
        {"the first finger owns the pointer until it lifts",
         {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Is(Change::Down, 108, 192)},
          {Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), std::nullopt},
          {Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), std::nullopt},
          {Finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f, 8), std::nullopt},  // same id, another screen
          {Finger(SDL_FINGERUP, 2, 0.8f, 0.8f), std::nullopt},
          {Finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f), Is(Change::Move, 216, 192)},
          {Finger(SDL_FINGERUP, 1, 0.2f, 0.1f), Is(Change::Up, 216, 192)},
          {Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), Is(Change::Down, 540, 960)}}},
        {"the mouse cannot take a finger's drag, nor a finger the mouse's",
         {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Is(Change::Down, 540, 960)},
          {Motion(5, 5), std::nullopt},
          {Button(SDL_MOUSEBUTTONDOWN, 5, 5), std::nullopt},
          {Button(SDL_MOUSEBUTTONUP, 5, 5), std::nullopt},
          {Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Is(Change::Up, 540, 960)},
          {Button(SDL_MOUSEBUTTONDOWN, 5, 5), Is(Change::Down, 10, 10)},
          {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), std::nullopt},
          {Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), std::nullopt},
          {Button(SDL_MOUSEBUTTONUP, 6, 6), Is(Change::Up, 12, 12)}}},
        {"other buttons, touches SDL makes of the mouse, a release of nothing",
         {{Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), std::nullopt},
          {Button(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), std::nullopt},
          {Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), std::nullopt},
          {Button(SDL_MOUSEBUTTONUP, 5, 5), std::nullopt},
          {Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), std::nullopt},
          {Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPointer pointer;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const auto got = pointer.Translate(c.steps[i].event, kPoints, kPixels);
            const auto& want = c.steps[i].expected;
            ASSERT_EQ(got.has_value(), want.has_value()) << "step " << i;
            if (!want) continue;
            EXPECT_EQ(got->change, want->change) << "step " << i;
            EXPECT_EQ(got->at, want->at) << "step " << i;
        }
    }
}

TEST(WindowPointer, WindowPointsMapOntoOutputPixels) {
    const struct {
        Vec2 at, points, pixels, expected;
    } cases[] = {
        {{100, 200}, {540, 960}, {540, 960}, {100, 200}},      // no scaling
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 400}},    // HiDPI at 2x
        {{100, 200}, {400, 800}, {600, 1200}, {150, 300}},     // at 1.5x
        {{540, 960}, {540, 960}, {1620, 2880}, {1620, 2880}},  // the far corner stays the far corner
        {{-10, 1000}, {540, 960}, {1080, 1920}, {-20, 2000}},  // a drag beyond the window
        {{100, 200}, {0, 0}, {1080, 1920}, {100, 200}},        // a window with no size yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPointer::ToPixels(c.at, c.points, c.pixels), c.expected)
            << c.at.x << "," << c.at.y << " in " << c.points.x << "x" << c.points.y;
}

// A finger reaches the game the way the mouse does, and so reaches a session's recording.
TEST(WindowPointer, ATouchDragIsPlayedAndRecordedLikeAMouseDrag) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("ml-touch-" + std::to_string(::getpid()) + ".txt");
    Input::Reset();
    WindowPointer pointer;
    PointerQueue queue;
    std::vector<Change> heard;
    {
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, "touch", error)) << error;
        // Everything SDL delivers for a quick drag in one frame's pump.
        const SDL_Event pump[] = {Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f),  TouchAsMouse(SDL_MOUSEBUTTONDOWN),
                                  Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), TouchAsMouse(SDL_MOUSEMOTION),
                                  Finger(SDL_FINGERUP, 3, 0.5f, 0.75f),    TouchAsMouse(SDL_MOUSEBUTTONUP)};
        for (const SDL_Event& e : pump)
            if (const auto change = pointer.Translate(e, kPoints, kPixels))
                queue.Push(change->change, change->at);
        for (int frame = 0; frame < 3; ++frame) {
            recorder.BeginFrame(frame / 60.0, (frame + 1) / 60.0, kPixels);
            Input::BeginFrame();
            queue.Drain();
            if (Input::GetMouseButtonDown()) heard.push_back(Change::Down);
            if (Input::moved()) heard.push_back(Change::Move);
            if (Input::GetMouseButtonUp()) heard.push_back(Change::Up);
        }
        recorder.Close(3);
    }
    // The press in one frame, the move and the release in the next: one press, one release.
    EXPECT_EQ(heard, (std::vector<Change>{Change::Down, Change::Move, Change::Up}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{540, 1440}));

    const InputScript script = InputScript::Load(file);
    fs::remove(file);
    ASSERT_EQ(script.events().size(), 3u);
    const struct {
        InputScript::Event::Action action;
        double x, y;
    } expected[] = {{InputScript::Event::Action::Down, 135, 480},
                    {InputScript::Event::Action::Move, 270, 480},
                    {InputScript::Event::Action::Up, 270, 720}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(script.events()[i].action, expected[i].action) << i;
        EXPECT_DOUBLE_EQ(script.events()[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(script.events()[i].y, expected[i].y) << i;
    }
    Input::Reset();
}
