// The string table's check: every mistake a translator or a screen's author can make is named
// with the file and the key, and the shipped table has none of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Language.h"
#include "data/TextCheck.h"
#include "engine/render/FontLibrary.h"

namespace {
// Only notice.text may wrap; spin.claim has to fit on one line by shrinking. With exactly two
// keys, a table that leaves one out or adds a third differs from this list by a single entry.
const nlohmann::json kKeys = nlohmann::json::parse(R"({
    "spin.claim": {"width": 170, "height": 48, "size": 40, "outline": 4},
    "notice.text": {"width": 360, "height": 96, "size": 27, "wrap": true}
})");

// Each call uses a fresh TextCheck, so errors gathered for one table can't be counted against the
// next. The name "xx.json" is only a label, which every expected message must start with.
std::vector<std::string> Check(const TextCheck::Table& texts, const nlohmann::json& keys = kKeys) {
    TextCheck check;
    check.CheckLanguage(keys, texts, "xx.json");
    return check.errors;
}
}  // namespace

TEST(TextCheck, EachMistakeIsNamedWithItsFileAndKey) {
    // The glyph and width cases depend on real font faces, so the library has to be up before the
    // first table is checked.
    ASSERT_TRUE(engine::FontLibrary::Init());
    // Each table holds one mistake and is otherwise valid, which is why the cases that break
    // spin.claim still give notice.text a good text.
    const struct {
        const char* what;
        TextCheck::Table texts;
        // The start of the message, not always the whole: "shrinks to " stops before the measured
        // size, so the case doesn't depend on exact font metrics.
        const char* error;
    } cases[] = {
        {"a key with no text", {{"spin.claim", "CLAIM"}}, "xx.json: no text for \"notice.text\""},
        {"an undeclared key",
         {{"spin.claim", "CLAIM"}, {"notice.text", "Hi"}, {"spin.other", "x"}},
         "xx.json: \"spin.other\" is not declared in "},
        {"an empty text", {{"spin.claim", ""}, {"notice.text", "Hi"}}, "xx.json: \"spin.claim\" is empty"},
        {"a glyph no face has",
         {{"spin.claim", "CL\uE000IM"}, {"notice.text", "Hi"}},
         "xx.json: \"spin.claim\": no font has \"\uE000\""},
        {"a line that must shrink past reading",
         {{"spin.claim", "CLAIM THE WHOLE REWARD NOW"}, {"notice.text", "Hi"}},
         "xx.json: \"spin.claim\" shrinks to "},
        {"wrapped lines taller than their box even shrunk",
         {{"spin.claim", "CLAIM"},
          {"notice.text", std::string(60, 'W') + " " + std::string(60, 'W') + " " + std::string(60, 'W') +
                              " " + std::string(60, 'W') + " " + std::string(60, 'W') + " " +
                              std::string(60, 'W')}},
         "xx.json: \"notice.text\" overflows in its box of 360 x 96 at size 27 even shrunk"},
    };
    // Exactly one error is required, so a mistake that also sets off a second message fails. The
    // size is asserted first because errors[0] is read next.
    for (const auto& c : cases) {
        const std::vector<std::string> errors = Check(c.texts);
        ASSERT_EQ(errors.size(), 1u) << c.what << ": " << ::testing::PrintToString(errors);
        EXPECT_EQ(errors[0].find(c.error), 0u) << c.what << ": " << errors[0];
    }
    // The notice has 14 full-width characters and no space. At size 27 that is about 14 x 27 =
    // 378, wider than the box's 360, so it must be broken between characters or shrunk to pass.
    EXPECT_TRUE(Check({{"spin.claim", "领取"}, {"notice.text", "你必须解锁并要求怪物领取奖励"}}).empty());
}

TEST(TextCheck, ABoxWithoutASizeIsAnError) {
    // Key "a" fails on a zero height and "b" on a width that is a string. Both have a text, so the
    // box is the only thing wrong with each.
    const nlohmann::json keys = nlohmann::json::parse(R"({"a": {"width": 100, "height": 0, "size": 20},
                                                          "b": {"width": "wide", "height": 30, "size": 20}})");
    const std::vector<std::string> errors = Check({{"a", "A"}, {"b", "B"}}, keys);
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("width, height and size must be numbers above 0"), std::string::npos) << error;
}

TEST(TextCheck, EveryLanguageFillsTheSamePlaceholders) {
    TextCheck check;
    // The two keys fail in opposite directions: spin.no_thanks loses {0} in Chinese and plain
    // gains one. The expected list is compared in order, with plain first.
    check.CheckPlaceholders({{"en.json", {{"spin.no_thanks", "Claim +{0}"}, {"plain", "OK"}}},
                             {"zh-Hans.json", {{"spin.no_thanks", "领取 +"}, {"plain", "确定{0}"}}}});
    // The reward would be lost from the Chinese line; a stray "{0}" would show as written.
    EXPECT_EQ(check.errors,
              (std::vector<std::string>{
                  "zh-Hans.json: \"plain\" does not fill the same {0}... as en.json",
                  "zh-Hans.json: \"spin.no_thanks\" does not fill the same {0}... as en.json"}));
}

TEST(TextCheck, TheShippedTableIsComplete) {
    TextCheck check;
    check.Run();
    EXPECT_TRUE(check.errors.empty()) << ::testing::PrintToString(check.errors);
}
