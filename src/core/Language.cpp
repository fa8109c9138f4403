#include "core/Language.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Prefs.h"
#include "engine/ui/Strings.h"

std::string_view Language::FromLocale(std::string_view locale) {
    return locale.starts_with("zh") ? kChinese : kEnglish;
}

std::string_view Language::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

std::string_view Language::Saved() {
    const engine::Prefs& prefs = engine::Prefs::Main();
    if (!prefs.HasKey(kPrefKey)) return {};
    const int index = prefs.GetInt(kPrefKey) - 1;
    return index >= 0 && index < static_cast<int>(kAll.size()) ? kAll[static_cast<size_t>(index)]
                                                               : std::string_view{};
}

std::string_view Language::Pick(std::string_view commandLine) {
    if (!commandLine.empty()) return commandLine;
    if (std::string_view saved = Saved(); !saved.empty()) return saved;
    return FromLocale(SystemLocale());
}

void Language::Start(std::string_view commandLine) { engine::Strings::Use(Pick(commandLine)); }

bool Language::Choose(std::string_view language) {
    engine::Strings::Use(language);
    const auto at = std::find(kAll.begin(), kAll.end(), language);
    return engine::Prefs::Main().SetInt(kPrefKey, static_cast<int>(at - kAll.begin()) + 1);
}

std::string_view Language::Current() { return engine::Strings::Language(); }

std::string_view Language::Parse(std::string_view name) {
    if (name == kEnglish) return kEnglish;
    if (name == kChinese || name == "zh") return kChinese;
    return {};
}
