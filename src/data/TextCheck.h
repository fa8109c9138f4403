#pragma once
// The string table's part of the content check. "text/keys.json" declares every key the screens
// use with the box its label has at the design size (540 x 960): width, height and font size in
// canvas units, the outline and whether it wraps. Each language file ("text/en.json",
// "text/zh-Hans.json") must give every declared key a text and nothing undeclared; the texts of one
// key fill the same "{0}"... in every language; every character must be in the face that draws it;
// and each text, its placeholders filled with long samples, must fit its box without shrinking
// below kLeastShrink of its size (a label shrinks to fit, but not to unreadable).
//
// Called by ContentCheck::Run; the parts take the files already read, for fixtures.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class TextCheck {
public:
    static constexpr std::string_view kKeys = "text/keys.json";
    static constexpr float kLeastShrink = 0.6f;
    using Table = std::map<std::string, std::string, std::less<>>;

    std::vector<std::string> errors;

    // Every language the game offers, from the content root; `required` are keys the content
    // itself needs (a unit's name), each with what it is for.
    void Run(const std::vector<std::pair<std::string, std::string>>& required = {});
    // One language's table against the declared keys; `file` is the name messages show.
    void CheckLanguage(const nlohmann::json& keys, const Table& texts, const std::string& file);
    // The placeholders of one key agree across the languages.
    void CheckPlaceholders(const std::map<std::string, Table>& languages);

    // The text a label shows at its longest: each "{n}" filled with a long sample.
    static std::string WithSamples(std::string_view text);
};
