#pragma once
// The interface's string table: every text a player reads, by key, in the language chosen. One
// JSON object per language under "text/" in the content folder ("text/en.json": key -> text);
// "{0}", "{1}"... in a text stand for the arguments a screen fills in (a number, a name), so each
// language puts them where its grammar wants them. Labels hold a key (Text::SetKey) and follow a
// change of language at their next draw.
//
//     Strings::Use("zh-Hans");
//     label.SetKey("spin.no_thanks", {NumberUtils::ToKMB(reward)});
//
// A key missing from the language shown falls back to the fallback language, then to the key
// itself, logged once: a screen never goes blank for a missing line. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Strings {
public:
    static constexpr std::string_view kFolder = "text";
    static constexpr std::string_view kFallback = "en";

    // Shows `language` from now on; throws AssetError naming the file when it cannot be read (the
    // language shown so far stays).
    static void Use(std::string_view language);
    static const std::string& Language();
    // Grows at every change of language, so labels know to look their text up again.
    static std::uint64_t Generation() { return generation_; }

    // Valid until the next Use or Reset.
    static const std::string& Get(std::string_view key);
    // Whether the language shown or the fallback has a text for `key`.
    static bool Has(std::string_view key);
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    // "{0}"... of `pattern` replaced by `args` (a placeholder without an argument stays as written).
    static std::string Fill(std::string_view pattern, const std::vector<std::string>& args);

    // The file of a language ("text/en.json") and its entries; throws AssetError naming the file
    // and the entry that is not a text.
    static std::string FileOf(std::string_view language);
    static std::map<std::string, std::string, std::less<>> Read(std::string_view language);

    // Tests: forget the tables read and go back to the fallback language.
    static void Reset();

private:
    static const std::map<std::string, std::string, std::less<>>& Table(std::string_view language);
    static inline std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    static inline std::string language_{kFallback};
    static inline std::uint64_t generation_ = 1;
    static inline std::set<std::string, std::less<>> reported_, missing_;
};

}  // namespace engine
