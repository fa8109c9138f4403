// The string table and the labels that read it: placeholders, the fallback language and the key
// itself for a missing text, a broken file that changes nothing, labels following a change of
// language, and the fit of a text in its box.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Assets.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "support/PlatformTestSupport.h"

using namespace engine;

namespace {

class StringTable : public ::testing::Test {
protected:
    std::filesystem::path previousRoot = Assets::Root();
    test::TempFolder folder;

    void SetUp() override {
        std::filesystem::create_directories(folder / "text");
        Write("en", R"({"greeting": "Hello {0}", "only.english": "English only", "plain": "Plain"})");
        Write("xx", R"({"greeting": "{0} hallo", "plain": "Schlicht"})");
        Assets::SetRoot(folder.Path());
        Strings::Reset();
    }
    void TearDown() override {
        Strings::Reset();
        Assets::SetRoot(previousRoot);
    }
    void Write(const std::string& language, const std::string& json) {
        std::ofstream(folder / ("text/" + language + ".json")) << json;
    }
};

}  // namespace

TEST(Strings, FillPutsEachArgumentWhereItsNumberStands) {
    const struct {
        const char* pattern;
        std::vector<std::string> args;
        const char* filled;
    } cases[] = {
        {"领取 +{0}", {"1.23M"}, "领取 +1.23M"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"x"}, "xx"},
        {"no {0} argument", {}, "no {0} argument"},  // written as it stands, not dropped
        {"{x} {} {12345} {", {"a"}, "{x} {} {12345} {"},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::Fill(c.pattern, c.args), c.filled) << c.pattern;
}

TEST_F(StringTable, AMissingTextFallsBackToEnglishThenToTheKey) {
    Strings::Use("xx");
    test::LogCapture log;
    EXPECT_EQ(Strings::Format("greeting", {"Lan"}), "Lan hallo");
    EXPECT_EQ(Strings::Get("only.english"), "English only");
    EXPECT_EQ(Strings::Get("nowhere"), "nowhere");
    EXPECT_EQ(Strings::Get("nowhere"), "nowhere");
    EXPECT_EQ(log.Count("No text for \"nowhere\" in xx"), 1) << "logged once, not every frame";
    EXPECT_TRUE(Strings::Has("only.english"));
    EXPECT_FALSE(Strings::Has("nowhere"));
}

TEST_F(StringTable, ALanguageThatCannotBeReadChangesNothing) {
    Write("bad", R"({"greeting": 3})");
    Write("cut", R"({"greeting": "Hal)");
    Strings::Use("xx");
    const std::uint64_t generation = Strings::Generation();
    for (const char* language : {"bad", "cut", "missing"}) {
        try {
            Strings::Use(language);
            ADD_FAILURE() << language << " was taken";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(language) + ".json"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(Strings::Language(), "xx");
    EXPECT_EQ(Strings::Generation(), generation);
    EXPECT_EQ(Strings::Get("plain"), "Schlicht");
}

TEST_F(StringTable, ALabelFollowsTheLanguageUntilItsTextIsWritten) {
    Text label;
    label.SetKey("greeting", {"Lan"});
    EXPECT_EQ(label.text, "Hello Lan");
    Strings::Use("xx");
    label.Refresh();
    EXPECT_EQ(label.text, "Lan hallo");
    label.text = "42";  // a number written by its screen: the table lets go of the label
    Strings::Use("en");
    label.Refresh();
    EXPECT_EQ(label.text, "42");
    EXPECT_EQ(label.Key(), "");
}

TEST(TextFit, AShrunkLabelFitsAndOneTooLongSaysSo) {
    ASSERT_TRUE(FontLibrary::Init());
    const struct {
        const char* text;
        Vec2 box;
        bool wrap;
        bool fits, shrinks;
    } cases[] = {
        {"OK", {200, 40}, false, true, false},
        {"A rather long label for its box", {120, 40}, false, true, true},
        {"Two lines\nkept apart", {300, 40}, false, true, true},  // shrunk to the height too
        {"你必须解锁并要求怪物领取奖励", {200, 100}, true, true, false},
        {"An endless line of words that no box this small can hold at any size",
         {20, 10},
         false,
         false,
         true},
    };
    for (const auto& c : cases) {
        Text label(c.text, 28);
        label.wrap = c.wrap;
        const Text::Fit fit = label.FitIn(c.box, 1);
        EXPECT_EQ(fit.fits, c.fits) << c.text;
        EXPECT_EQ(fit.Shrink() < 1, c.shrinks) << c.text << ": " << fit.pixelSize;
    }
}

TEST(TextFit, MissingGlyphsNameTheCharactersNoFaceDraws) {
    ASSERT_TRUE(FontLibrary::Init());
    EXPECT_EQ(FontLibrary::MissingGlyphs("Claim +1.2K"), "");
    EXPECT_EQ(FontLibrary::MissingGlyphs("领取 +1.2K"), "") << "the CJK face draws the whole label";
    // A private-use character, in no face, named once.
    EXPECT_EQ(FontLibrary::MissingGlyphs("a\uE000b\uE000"), "\uE000");
}
