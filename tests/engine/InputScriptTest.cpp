#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

TEST(InputScript, ParsesActionsAndReportsTheBadLine) {
    const auto script =
        InputScript::Parse("# a comment\n\n1.5 down 10 20\n1.6 move 12 22\n2 up 12 22\n3 back\n", "s");
    ASSERT_EQ(script.events().size(), 4u);
    EXPECT_EQ(script.events()[1].action, InputScript::Event::Action::Move);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"1 down 10\n", "s:1: expected x and y after 'down'"},
        {"\n1 jump 1 2\n", "s:2: unknown action 'jump'"},
        {"soon down 1 2\n", "s:1: expected a time in seconds"},
        {"-1 tap 1 2\n", "s:1: time must not be negative"},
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
