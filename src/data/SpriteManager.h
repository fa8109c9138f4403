#pragma once
// The sprite table: the picture of an item by its ItemID, with alternatives for skins, star levels
// and the Noel theme. Loaded once from "Managers/SpriteManager" (assets/data/Managers/
// SpriteManager.json) on first use and shared for the life of the process. The lookups answer
// picture names; the renderer turns them into textures.
//
// Every lookup takes the first row with the requested ID.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/SceneState.h"
#include "data/ItemSprite.h"

class SpriteManager {
public:
    static constexpr std::string_view kResource = "data/Managers/SpriteManager.json";

    std::vector<ItemSprite> itemSprites;

    // The shared table. When the shipped file cannot be read the table is empty (every lookup
    // answers nothing), the error is logged and LoadError() tells it.
    static const SpriteManager& Instance();
    static const std::string& LoadError();

    // Throws engine::AssetError naming the file, the row and the field.
    static SpriteManager Load(std::string_view resource = kResource);
    static SpriteManager FromJson(const nlohmann::json& json, const std::string& file);

    // Index 0 answers the main picture, index n the alternative n - 1. An index outside the row
    // is the caller's mistake: it answers nothing and logs it.
    std::optional<std::string_view> GetSprite(ItemID itemID, int index) const;
    // Normal answers the main picture; any other theme the first alternative.
    std::optional<std::string_view> GetSpriteTheme(ItemID itemID) const;
    std::optional<std::string_view> GetSpriteTheme(ItemID itemID, Korvel::Core::Theme theme) const;
    std::optional<std::string_view> GetSpriteOther(ItemID id) const;
    // The icon a screen shows: the theme's picture, or the main one where the row has none for the
    // theme (gold, the skills). Nothing only without a row.
    std::optional<std::string_view> GetIcon(ItemID itemID) const;

    const ItemSprite* Find(ItemID id) const;
};
