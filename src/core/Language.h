#pragma once
// Which language the game speaks: English or Simplified Chinese. At start-up the command line's
// --lang wins, then the player's saved choice (the settings popup), then the system locale (the
// first set of LC_ALL, LC_MESSAGES and LANG: "zh..." is Chinese, anything else English). A choice
// made in the settings popup is saved in the preferences and shown at once.
//
//     Language::Start(options.language);      // Game::Run, once the data folder is known
//     Language::Choose(Language::kChinese);   // the settings popup
#include <array>
#include <string_view>

class Language {
public:
    static constexpr std::string_view kEnglish = "en";
    static constexpr std::string_view kChinese = "zh-Hans";
    static constexpr std::array<std::string_view, 2> kAll{kEnglish, kChinese};
    // The saved choice, 1 for English, 2 for Chinese (its place in kAll plus one).
    static constexpr std::string_view kPrefKey = "Language";

    // "zh_CN.UTF-8", "zh_TW", "zh" give Chinese; anything else, empty included, English.
    static std::string_view FromLocale(std::string_view locale);
    // The messages locale of this process's environment, as POSIX orders it.
    static std::string_view SystemLocale();
    // The saved choice; empty when there is none (or it is not one of kAll).
    static std::string_view Saved();
    // The language to speak: `commandLine` when given, else the saved choice, else the locale.
    static std::string_view Pick(std::string_view commandLine = {});
    static void Start(std::string_view commandLine = {});
    // Saves the player's choice and shows it at once; false when it could not be saved (it is shown
    // all the same).
    static bool Choose(std::string_view language);
    static std::string_view Current();
    // A language of kAll for "en", "zh-Hans" or "zh"; empty for anything else.
    static std::string_view Parse(std::string_view name);
};
