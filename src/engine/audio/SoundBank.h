#pragma once
// The game's sounds and music by name, as recipes read from assets/audio/bank.json. SoundPlayer
// loads it at Init and synthesises what it needs; tools and tests load it to render entries.
// A bank is read once and never changes.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundBank {
public:
    static constexpr std::string_view kDefaultPath = "audio/bank.json";

    // Reads a content file through Assets. Throws AssetError naming the file, the entry and the field.
    static SoundBank Load(std::string_view path = kDefaultPath);
    // `file` names the document in errors.
    static SoundBank FromJson(const nlohmann::json& document, std::string_view file);

    // nullptr when there is no such entry.
    const SoundRecipe* Find(std::string_view name) const;
    const std::vector<SoundRecipe>& Recipes() const { return recipes; }
    bool Empty() const { return recipes.empty(); }

private:
    std::vector<SoundRecipe> recipes;
};

}  // namespace engine
