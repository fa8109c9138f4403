#pragma once
// Shows a language for the length of a scope, then English again, the language every test starts
// in (the string table's fallback, whatever the machine's locale).
#include <string_view>

#include "engine/ui/Strings.h"

class LanguageScope {
public:
    explicit LanguageScope(std::string_view language) { engine::Strings::Use(language); }
    ~LanguageScope() { engine::Strings::Use(engine::Strings::kFallback); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};
