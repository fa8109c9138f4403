#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60;

// Runs `frames` frames of 1/60 s, feeding the script onto a screen of `screen` pixels; calls
// `each` after every frame with the frame's number (from 1).
template <class Each>
void RunFrames(InputScript& script, int frames, Vec2 screen, Each each) {
    for (int frame = 1; frame <= frames; ++frame) {
        Input::BeginFrame();
        script.Feed(frame * kFrame, screen);
        each(frame);
    }
}
}  // namespace

TEST(InputScript, ParsesActionsAndReportsTheBadLine) {
    const auto script = InputScript::Parse(
        "# a comment\n\n1.5 down 10 20\n1.6 move 12 22\n2 up 12 22 # done\n3 back\r\n", "s");
    ASSERT_EQ(script.events().size(), 4u);
    EXPECT_EQ(script.events()[1].action, InputScript::Event::Action::Move);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"1 down 10\n", "s:1: expected x and y after 'down'"},
        {"\n1 jump 1 2\n", "s:2: unknown action 'jump'"},
        {"soon down 1 2\n", "s:1: expected a time in seconds, got 'soon'"},
        {"-1 tap 1 2\n", "s:1: time must not be negative"},
        {"nan tap 1 2\n", "s:1: expected a time in seconds"},
        {"1 tap nan 2\n", "s:1: expected x and y after 'tap'"},
        {"1 tap 1 1e300\n", "s:1: x and y must lie between"},
        {"1\n", "s:1: expected an action"},
        // Used to be sorted quietly, so a slip of the pen reordered a drag.
        {"1 down 1 2\n\n0.5 up 1 2\n", "s:3: time 0.5 is before the time of line 1"},
        // Used to be dropped quietly: a third number is a typo, not a no-op.
        {"1 tap 10 20 30\n", "s:1: unexpected '30' after the command"},
        {"1 back now\n", "s:1: unexpected 'now' after the command"},
        {"1 tap 10 20abc\n", "s:1: expected x and y"},
        {"1.5down 10 20\n", "s:1: expected a time in seconds"},
    };
    for (const auto& c : bad) {
        try {
            InputScript::Parse(c.text, "s");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// What a file may hold before the script: an editor's byte-order mark is skipped; a file beyond the
// limit (a device that never ends, a runaway recording) is refused by name before it fills memory.
TEST(InputScript, LoadAcceptsAByteOrderMarkAndRefusesAFileBeyondTheLimit) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ml-input-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path marked = dir / "marked.txt", huge = dir / "huge.txt";
    std::ofstream(marked) << "\xEF\xBB\xBF"
                          << "1.5 tap 270 880\n";
    {
        std::ofstream out(huge);
        const std::string line = "1.0 move 1 1 # " + std::string(1000, '.') + "\n";
        for (size_t written = 0; written <= InputScript::kMaxBytes; written += line.size()) out << line;
    }
    const InputScript script = InputScript::Load(marked);
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.events()[0].action, InputScript::Event::Action::Tap);
    EXPECT_EQ(InputScript::Parse("\xEF\xBB\xBF# a comment\n2 back\n", "text").events().size(), 1u);
    EXPECT_THROW(InputScript::Parse("1 tap 1 1\n\xEF\xBB\xBF"
                                    "2 back\n",
                                    "text"),
                 std::runtime_error)
        << "a mark anywhere but at the start is no part of a line";

    for (const std::filesystem::path& file : {huge, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(file.string());
        try {
            InputScript::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      file.string() + ": larger than 16 MiB, too big for an input script");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScript, AnUpWithNothingHeldIsIgnoredWithAWarning) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    const auto script = InputScript::Parse("1 up 5 5\n2 tap 5 5\n2 up 5 5\n3 down 5 5\n3 up 5 5\n", "s");
    Log::SetCapture(false);
    ASSERT_EQ(script.events().size(), 3u) << "the two releases of nothing are left out";
    EXPECT_EQ(script.events()[2].action, InputScript::Event::Action::Up);
    EXPECT_TRUE(Log::Contains("s:1: 'up' with no press to release, ignored"));
    EXPECT_TRUE(Log::Contains("s:3: 'up' with no press to release, ignored"));
}

TEST(InputScript, TapPressesThenReleasesOnTheNextFrame) {
    Input::Reset();
    auto script = InputScript::Parse("0.1 tap 50 60\n", "s");
    Input::BeginFrame();
    script.Feed(0.05);
    EXPECT_FALSE(Input::GetMouseButtonDown());
    Input::BeginFrame();
    script.Feed(0.1);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    Input::BeginFrame();
    script.Feed(0.12);
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), (Vec2{50, 60}));
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, OnePressOrReleaseAFrameWithTheMovesBeforeIt) {
    Input::Reset();
    auto script = InputScript::Parse("0.01 move 1 1\n0.01 down 2 2\n0.01 move 3 3\n0.01 up 4 4\n", "s");
    std::vector<std::string> seen;
    RunFrames(script, 4, InputScript::kLogicalSize, [&](int) {
        std::ostringstream frame;
        frame << Input::GetMouseButtonDown() << Input::GetMouseButton() << Input::GetMouseButtonUp() << " "
              << Input::mousePosition().x;
        seen.push_back(frame.str());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"110 2", "001 4", "000 4", "000 4"}))
        << "the move after the press waits a frame, and goes in before the release";
}

TEST(InputScript, CoordinatesAreLogicalAtEveryWindowSize) {
    const std::pair<Vec2, Vec2> cases[] = {
        {{540, 960}, {270, 918}},     // the design resolution: window pixels as written
        {{1080, 1920}, {540, 1836}},  // twice as large, the same place
        {{360, 640}, {180, 612}},
        {{600, 960}, {300, 918}},  // another shape keeps the fraction of the window
    };
    for (const auto& [screen, expected] : cases) {
        Input::Reset();
        auto script = InputScript::Parse("0 down 270 918\n", "s");
        Input::BeginFrame();
        script.Feed(0, screen);
        EXPECT_EQ(Input::mousePosition(), expected) << screen.x << "x" << screen.y;
    }
}

TEST(InputRecorder, WritesWhatTheGameHeardAsAScriptThatReplaysFrameForFrame) {
    const auto file = std::filesystem::temp_directory_path() / ("ml-record-" + std::to_string(::getpid()));
    // Feeds frame by frame on a window twice the logical size; live, a release also comes in with
    // nothing held (a press that began outside the window), which only moves the pointer.
    const auto play = [](InputScript& source, InputRecorder* recorder, Vec2 screen) {
        std::vector<std::string> frames;
        Input::Reset();
        RunFrames(source, 30, screen, [&](int frame) {
            if (recorder && frame == 2) Input::PointerUp({20, 20});
            std::ostringstream out;
            out << frame << ":" << Input::GetMouseButtonDown() << Input::GetMouseButton()
                << Input::GetMouseButtonUp() << Input::moved() << Input::BackPressed() << " "
                << Input::mousePosition().x << "," << Input::mousePosition().y;
            frames.push_back(out.str());
            if (recorder) recorder->BeginFrame(frame * kFrame, (frame + 1) * kFrame, screen);
        });
        return frames;
    };
    const Vec2 screen{1080, 1920};
    auto source = InputScript::Parse(
        "0.05 move 10 10\n0.1 down 100.25 200\n0.1 move 101 201\n0.2 move 133.3 250\n"
        "0.2 up 133.3 250\n0.3 back\n0.3 tap 7 9\n",
        "source");
    std::vector<std::string> recorded;
    {
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, "a test\nsecond line", error)) << error;
        recorder.BeginFrame(0, kFrame, screen);
        recorded = play(source, &recorder, screen);
        recorder.Close(30);
    }
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    EXPECT_EQ(text.str().rfind("# a test\n# second line\n", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("# ended after 30 frames (replay with --frames 30)"), std::string::npos);

    auto replay = InputScript::Parse(text.str(), "recorded");
    EXPECT_EQ(play(replay, nullptr, screen), recorded) << text.str();
}
