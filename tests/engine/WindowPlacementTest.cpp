/*
 * Checks that a window placement survives a trip through its JSON file, and that a bad file or a
 * failed save costs only a log line. Load answers with an empty optional both for a missing file
 * and for a broken one; the log tells them apart, since only the broken one is reported. Each test
 * works in its own temporary folder.
 */
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include "support/PlatformTestSupport.h"

namespace engine {
namespace {
using test::LogCapture;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

TEST(WindowPlacement, KeptPlacementsComeBackAsTheyWere) {
    TempFolder folder;
    // Negative positions are valid, and the last case shows that both size limits are themselves
    // allowed.
    const WindowPlacement cases[] = {
        {100, 80, 540, 960, false},
        {-1920, -40, 768, 1024, true},  // a display left of and above the main one
        {0, 0, WindowPlacement::kMinSize, WindowPlacement::kMaxSize, false},
    };
    // The cases share one file name, so the second and third saves also show that an existing file
    // is replaced.
    for (const WindowPlacement& placement : cases) {
        ASSERT_TRUE(placement.Save(folder / "window.json"));
        EXPECT_EQ(WindowPlacement::Load(folder / "window.json"), placement) << placement.Encode();
    }
    EXPECT_EQ(folder.List(), std::vector<std::string>{"window.json"});  // no temporaries left
}

TEST(WindowPlacement, BrokenFilesAreIgnoredWithALineNamingThem) {
    // Each pair is a file's text and a piece of the log line it must cause. They cover text that
    // is no object, absent fields, wrong types and numbers out of range; an absent field rejects
    // the whole file instead of taking a default.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not a JSON object"},
        {"{\"x\": 1, \"y\": 2, \"width\": 540, \"hei", "not a JSON object"},
        {"[1, 2, 540, 960]", "not a JSON object"},
        {"{\"y\": 2, \"width\": 540, \"height\": 960, \"fullscreen\": false}", "\"x\": not a whole number"},
        {"{\"x\": 1.5, \"y\": 2, \"width\": 540, \"height\": 960, \"fullscreen\": false}", "\"x\""},
        {"{\"x\": 1, \"y\": \"2\", \"width\": 540, \"height\": 960, \"fullscreen\": false}", "\"y\""},
        {"{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 960, \"fullscreen\": false}",
         "\"width\": 0 is outside"},
        {"{\"x\": 1, \"y\": 2, \"width\": 540, \"height\": 99999999999, \"fullscreen\": false}",
         "\"height\""},
        {"{\"x\": 9999999, \"y\": 2, \"width\": 540, \"height\": 960, \"fullscreen\": false}", "\"x\""},
        {"{\"x\": 1, \"y\": 2, \"width\": 540, \"height\": 960, \"fullscreen\": 1}", "\"fullscreen\""},
        {"{\"x\": 1, \"y\": 2, \"width\": 540, \"height\": 960}", "\"fullscreen\""},
    };
    for (const auto& [text, reason] : cases) {
        // A new folder and a new capture per case keep the counts of one from including lines of
        // another.
        TempFolder folder;
        WriteFile(folder / "window.json", text);
        LogCapture log;
        EXPECT_EQ(WindowPlacement::Load(folder / "window.json"), std::nullopt) << text;
        EXPECT_EQ(log.Count((folder / "window.json").string() + " ignored"), 1) << text;
        EXPECT_EQ(log.Count(reason), 1) << text;
        EXPECT_EQ(ReadFile(folder / "window.json"), text);  // the next close replaces it, nothing sooner
    }
}

TEST(WindowPlacement, AMissingFileIsTheDefaultWithoutALine) {
    TempFolder folder;
    LogCapture log;
    EXPECT_EQ(WindowPlacement::Load(folder / "window.json"), std::nullopt);
    EXPECT_EQ(log.Count("window.json"), 0);
}

TEST(WindowPlacement, AFileTooLargeToBeOneIsIgnored) {
    TempFolder folder;
    // Leading spaces are legal in JSON and a proper placement follows them, so the size of just
    // over a megabyte is what gets this file refused.
    WriteFile(folder / "window.json", std::string(1 << 20, ' ') + WindowPlacement{}.Encode());
    LogCapture log;
    EXPECT_EQ(WindowPlacement::Load(folder / "window.json"), std::nullopt);
    EXPECT_EQ(log.Count("ignored"), 1);
}

TEST(WindowPlacement, AFailedSaveIsLoggedAndLeavesNothing) {
    TempFolder folder;
    LogCapture log;
    // Save does not create the absent parent folder; it reports the failure through its result as
    // well as the log.
    EXPECT_FALSE(WindowPlacement{}.Save(folder / "no-such-folder" / "window.json"));
    EXPECT_EQ(log.Count("size and position not kept"), 1);
}

}  // namespace
}  // namespace engine
