#include "data/TextCheck.h"

#include <cmath>
#include <set>

#include "core/Language.h"
#include "engine/core/Assets.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"

namespace {
// The "{n}" of a text, in order of their numbers.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const size_t close = text.find('}', at);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(at + 1, close - at - 1);
        if (!inside.empty() && inside.size() <= 2 &&
            inside.find_first_not_of("0123456789") == std::string::npos)
            found.emplace(text.substr(at, close - at + 1));
    }
    return found;
}

std::string Number(double value) {
    const double rounded = std::round(value * 10) / 10;
    std::string text = std::to_string(rounded);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

std::string TextCheck::WithSamples(std::string_view text) {
    // The widest short number (NumberUtils::ToKMB) and the longest item name a notice can name.
    return engine::Strings::Fill(text, {"888.8K", "Danh Gan 10", "888.8K"});
}

void TextCheck::CheckLanguage(const nlohmann::json& keys, const Table& texts, const std::string& file) {
    const std::string keysFile = engine::Assets::Resolve(kKeys).string();
    for (const auto& [key, text] : texts)
        if (!keys.contains(key)) errors.push_back(file + ": \"" + key + "\" is not declared in " + keysFile);
    for (const auto& entry : keys.items()) {
        const std::string& key = entry.key();
        const nlohmann::json& box = entry.value();  // a plain name: the lambda below reads it
        const auto found = texts.find(key);
        if (found == texts.end()) {
            errors.push_back(file + ": no text for \"" + key + "\"");
            continue;
        }
        const std::string& text = found->second;
        if (text.empty()) errors.push_back(file + ": \"" + key + "\" is empty");
        if (const std::string missing = engine::FontLibrary::MissingGlyphs(text); !missing.empty())
            errors.push_back(file + ": \"" + key + "\": no font has \"" + missing + "\"");
        const auto number = [&](const char* field, double otherwise) {
            const auto it = box.find(field);
            return it != box.end() && it->is_number() ? it->get<double>() : otherwise;
        };
        const double width = number("width", 0), height = number("height", 0), size = number("size", 0);
        if (!(width > 0 && height > 0 && size > 0)) {
            errors.push_back(keysFile + ": \"" + key + "\": width, height and size must be numbers above 0");
            continue;
        }
        engine::Text label(WithSamples(text), static_cast<float>(size));
        label.outline = static_cast<float>(number("outline", 0));
        label.wrap = box.value("wrap", false);
        const engine::Text::Fit fit = label.FitIn({static_cast<float>(width), static_cast<float>(height)}, 1);
        const std::string where =
            " in its box of " + Number(width) + " x " + Number(height) + " at size " + Number(size);
        if (!fit.fits)
            errors.push_back(file + ": \"" + key + "\" overflows" + where + " even shrunk");
        else if (fit.Shrink() < kLeastShrink)
            errors.push_back(file + ": \"" + key + "\" shrinks to " +
                             std::to_string(std::lround(fit.Shrink() * 100)) + " %" + where);
    }
}

void TextCheck::CheckPlaceholders(const std::map<std::string, Table>& languages) {
    if (languages.empty()) return;
    const auto& [firstFile, first] = *languages.begin();
    for (const auto& [key, text] : first) {
        const std::set<std::string> expected = Placeholders(text);
        for (const auto& [file, table] : languages) {
            const auto other = table.find(key);
            if (other != table.end() && Placeholders(other->second) != expected)
                errors.push_back(file + ": \"" + key + "\" does not fill the same {0}... as " + firstFile);
        }
    }
}

void TextCheck::Run(const std::vector<std::pair<std::string, std::string>>& required) {
    if (!engine::FontLibrary::Init()) errors.push_back("no font could be opened: texts cannot be measured");
    nlohmann::json keys;
    try {
        keys = engine::Assets::ReadJson(kKeys);
        if (!keys.is_object())
            throw engine::AssetError(engine::Assets::Resolve(kKeys).string() + ": expected an object");
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
        return;
    }
    for (const auto& [key, what] : required)
        if (!keys.contains(key))
            errors.push_back(engine::Assets::Resolve(kKeys).string() + ": no \"" + key + "\" (" + what + ")");
    std::map<std::string, Table> languages;
    for (std::string_view language : Language::kAll) {
        const std::string file = engine::Assets::Resolve(engine::Strings::FileOf(language)).string();
        try {
            Table table = engine::Strings::Read(language);
            CheckLanguage(keys, table, file);
            languages.emplace(file, std::move(table));
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    CheckPlaceholders(languages);
}
