// The language the game speaks: from the locale, from the saved choice (kept across a restart),
// from the command line, in that order of strength.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/Language.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Strings.h"
#include "support/PlatformTestSupport.h"

namespace {

// The locale variables as a case sets them, put back afterwards.
class Locale {
public:
    Locale(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~Locale() {
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    void Set(const char* name, const char* value) {
        const char* before = std::getenv(name);
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct LanguageChoice : ::testing::Test {
    engine::test::TempFolder folder;
    void SetUp() override {
        engine::PersistentData::SetFolder(folder.Path());
        engine::Prefs::ResetMain();
    }
    void TearDown() override {
        engine::Prefs::ResetMain();
        engine::Strings::Use(engine::Strings::kFallback);
    }
};

}  // namespace

TEST(Language, TheLocaleChoosesChineseForZhAndEnglishForAnythingElse) {
    const struct {
        const char *all, *messages, *lang;
        std::string_view expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", Language::kChinese},
        {nullptr, nullptr, "zh_TW", Language::kChinese},
        {nullptr, nullptr, "zh", Language::kChinese},
        {nullptr, nullptr, "en_US.UTF-8", Language::kEnglish},
        {nullptr, nullptr, "C", Language::kEnglish},
        {nullptr, nullptr, "fr_FR.UTF-8", Language::kEnglish},
        {nullptr, nullptr, nullptr, Language::kEnglish},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::kChinese},        // LC_MESSAGES before LANG
        {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::kEnglish},  // LC_ALL before both
        {"", "", "zh_CN.UTF-8", Language::kChinese},  // an empty variable counts as unset
    };
    for (const auto& c : cases) {
        Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(Language::FromLocale(Language::SystemLocale()), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(LanguageChoice, ASavedChoiceBeatsTheLocaleAndSurvivesARestart) {
    Locale chinese(nullptr, nullptr, "zh_CN.UTF-8");
    Language::Start();
    EXPECT_EQ(Language::Current(), Language::kChinese) << "nothing saved: the locale";

    EXPECT_TRUE(Language::Choose(Language::kEnglish));
    EXPECT_EQ(engine::Strings::Get("settings.title"), "SETTINGS") << "shown at once";

    engine::Prefs::ResetMain();  // a new process on the same data folder
    engine::Strings::Use(Language::kChinese);
    Language::Start();
    EXPECT_EQ(Language::Current(), Language::kEnglish) << "the saved choice beats the locale";
    Language::Start("zh-Hans");
    EXPECT_EQ(Language::Current(), Language::kChinese) << "--lang beats the saved choice for its run";
    EXPECT_EQ(Language::Saved(), Language::kEnglish) << "and saves nothing";
}

TEST_F(LanguageChoice, AStoredValueThatIsNoLanguageFallsBackToTheLocale) {
    Locale english(nullptr, nullptr, "en_US.UTF-8");
    for (int stored : {0, 3, -1, 1000}) {
        engine::Prefs::Main().SetInt(Language::kPrefKey, stored);
        EXPECT_EQ(Language::Saved(), "") << stored;
        EXPECT_EQ(Language::Pick(), Language::kEnglish) << stored;
    }
}

TEST(Language, TheCommandLineNamesOfTheLanguages) {
    EXPECT_EQ(Language::Parse("en"), Language::kEnglish);
    EXPECT_EQ(Language::Parse("zh-Hans"), Language::kChinese);
    EXPECT_EQ(Language::Parse("zh"), Language::kChinese);
    for (const char* wrong : {"", "EN", "de", "zh-Hant", "en "})
        EXPECT_EQ(Language::Parse(wrong), "") << wrong;
}
