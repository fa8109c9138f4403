// The debug console's entries without a window: a widget's value is kept within its range or
// list before the option hears it, a second registration of a name replaces the first, and the
// figures show the last frame's time and allocations beside the game's own.
#include <gtest/gtest.h>

#include "engine/debug/DebugConsole.h"

namespace {

struct Console : ::testing::Test {
    engine::DebugConsole& console = engine::DebugConsole::Main();
    void SetUp() override { console.Reset(); }
    void TearDown() override { console.Reset(); }
};

TEST_F(Console, ValuesAreKeptWithinTheirOptionsBeforeTheyAreSet) {
    int number = 0, index = 0, runs = 0;
    bool flag = false;
    console.AddInt(
        "number", [&] { return number; }, [&](int v) { number = v; }, 10, 0);  // either order
    console.AddChoice(
        "choice", {"a", "b", "c"}, [&] { return index; }, [&](int v) { index = v; });
    console.AddChoice(
        "empty", {}, [&] { return -1; }, [&](int v) { index = v + 100; });
    console.AddBool(
        "flag", [&] { return flag; }, [&](bool v) { flag = v; });
    console.AddAction("act", [&] { ++runs; });
    const struct {
        const char* name;
        int value;
        bool taken;
        const int* read;
        int expected;
    } cases[] = {
        {"number", 5, true, &number, 5},
        {"number", -4, true, &number, 0},
        {"number", 1 << 30, true, &number, 10},
        {"choice", 7, true, &index, 2},
        {"choice", -1, true, &index, 0},
        {"empty", 0, false, &index, 0},
        {"act", 1, false, &runs, 0},
        {"missing", 1, false, &runs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        EXPECT_EQ(console.SetValue(c.name, c.value), c.taken);
        EXPECT_EQ(*c.read, c.expected);
    }
    EXPECT_TRUE(console.SetValue("flag", 5));
    EXPECT_TRUE(flag);
    EXPECT_EQ(console.Find("flag")->getInt(), 1);
    EXPECT_TRUE(console.Run("act"));
    EXPECT_FALSE(console.Run("number"));
    EXPECT_EQ(runs, 1);

    // Registered again, a name keeps its place and takes the new option.
    console.AddAction("number", [&] { runs += 10; });
    EXPECT_EQ(console.entries().size(), 5u);
    EXPECT_EQ(console.entries().front().name, "number");
    EXPECT_TRUE(console.Run("number"));
    EXPECT_EQ(runs, 11);
}

TEST_F(Console, FiguresShowTheLastFramesTimeAndAllocations) {
    console.AddFigure("board", [](std::string& out) { out = "Prepare"; });
    console.NoteFrame(0.016, 500);  // the first frame only sets the count off
    console.NoteFrame(0.0205, 512);
    std::vector<std::string> lines;
    console.WriteFigures(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 20.50 ms", "allocations 12 a frame", "board Prepare"}));
    // Nothing draws without a window (or a headless frame asked for).
    EXPECT_FALSE(console.attached());
}

}  // namespace
