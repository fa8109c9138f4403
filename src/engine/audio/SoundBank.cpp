#include "engine/audio/SoundBank.h"

#include <algorithm>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/core/Assets.h"

namespace engine {

SoundBank SoundBank::Load(std::string_view path) {
    return FromJson(Assets::ReadJson(path), Assets::Resolve(path).string());
}

SoundBank SoundBank::FromJson(const nlohmann::json& document, std::string_view file) {
    SoundBank bank;
    bank.recipes = SoundRecipeReader::ReadBank(document, file);
    return bank;
}

const SoundRecipe* SoundBank::Find(std::string_view name) const {
    const auto it =
        std::find_if(recipes.begin(), recipes.end(), [&](const SoundRecipe& r) { return r.name == name; });
    return it == recipes.end() ? nullptr : &*it;
}

}  // namespace engine
