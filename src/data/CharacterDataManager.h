#pragma once
// The registry of unit configurations: the melee tiers and the ranged tiers, each list from the
// lowest tier to the highest. Loaded once from "Managers/CharacterDataManager" (assets/data/
// Managers/CharacterDataManager.json) on first use and never changed; lookups by ItemID answer the
// shared configuration, and GetHeroClone a private copy for the hero screens.
//
// Reading checks what the game relies on and names the file, the entry and the field of every
// mistake: each list holds only its own kind, once per tier; hit points are at least 1 (a unit with
// none could never be hit, so its battle would never end); a unit walks (a move speed above 0, or
// a melee unit would never reach its opponent); an upgrade price only asks for Gold, Evolve,
// PlayingLevel or Ads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/CharacterData.h"

class CharacterDataManager {
public:
    static constexpr std::string_view kResource = "data/Managers/CharacterDataManager.json";

    std::vector<CharacterData> meelesMergerOrder;
    std::vector<CharacterData> rangesMergerOrder;

    // The shared registry. When the shipped file cannot be read the registry is empty (every
    // lookup answers nothing), the error is logged and LoadError() tells it.
    static const CharacterDataManager& Instance();
    static const std::string& LoadError();

    // Throws engine::AssetError naming the file, the entry and the field.
    static CharacterDataManager Load(std::string_view resource = kResource);
    static CharacterDataManager FromJson(const nlohmann::json& json, const std::string& file);

    // The configuration of a melee or ranged tier, or nothing.
    const CharacterData* Get(ItemID id) const;
    // A copy at the hero's star, for the melee tiers the hero screens list; nothing for any other
    // id. heroLevel and heroMaxLevel do not change the copy.
    std::optional<CharacterData> GetHeroClone(ItemID id, std::int32_t star, std::int32_t heroLevel,
                                              std::int32_t heroMaxLevel) const;
};
