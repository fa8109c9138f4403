#include "engine/ui/Strings.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::string Strings::FileOf(std::string_view language) {
    return std::string(kFolder) + "/" + std::string(language) + ".json";
}

std::map<std::string, std::string, std::less<>> Strings::Read(std::string_view language) {
    const std::string relative = FileOf(language);
    const nlohmann::json json = Assets::ReadJson(relative);
    const std::string file = Assets::Resolve(relative).string();
    if (!json.is_object()) throw AssetError(file + ": expected an object of key -> text");
    std::map<std::string, std::string, std::less<>> table;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) throw AssetError(file + ": \"" + key + "\" is not a text");
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

const std::map<std::string, std::string, std::less<>>& Strings::Table(std::string_view language) {
    auto found = tables_.find(language);
    if (found == tables_.end()) found = tables_.emplace(std::string(language), Read(language)).first;
    return found->second;
}

void Strings::Use(std::string_view language) {
    Table(language);  // throws before anything changes
    if (language_ == language) return;
    language_ = std::string(language);
    ++generation_;
}

const std::string& Strings::Language() { return language_; }

const std::string& Strings::Get(std::string_view key) {
    for (std::string_view language : {std::string_view(language_), kFallback}) {
        const std::map<std::string, std::string, std::less<>>* table = nullptr;
        try {
            table = &Table(language);
        } catch (const AssetError& error) {
            if (reported_.emplace(std::string(language)).second) Log::Error(error.what());
            continue;
        }
        if (auto it = table->find(key); it != table->end()) return it->second;
    }
    auto [missing, first] = missing_.emplace(key);
    if (first) Log::Warning("No text for \"" + std::string(key) + "\" in " + language_);
    return *missing;
}

bool Strings::Has(std::string_view key) {
    for (std::string_view language : {std::string_view(language_), kFallback}) {
        try {
            if (Table(language).contains(key)) return true;
        } catch (const AssetError&) {
        }
    }
    return false;
}

std::string Strings::Fill(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                size_t index = 0;
                bool digits = true;
                for (size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') digits = false;
                    index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Strings::Format(std::string_view key, const std::vector<std::string>& args) {
    return Fill(Get(key), args);
}

void Strings::Reset() {
    tables_.clear();
    reported_.clear();
    missing_.clear();
    if (language_ != kFallback) {
        language_ = std::string(kFallback);
        ++generation_;
    }
}

}  // namespace engine
