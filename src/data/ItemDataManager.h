#pragma once
// The registry of the battle's item templates: every projectile content key with the class it is
// built of, its flight, lifetime, contact area and look, and every effect key with its lifetime,
// size, movement and sounds. Loaded once from "Managers/ItemDataManager" (assets/data/Managers/
// ItemDataManager.json) on first use and never changed; the unit layer builds its templates from
// it. A key that is not listed is built with the record's defaults.
//
// Reading names the file, the entry and the field of every mistake: a key listed twice, a flying
// projectile that would never go back to its pool (no lifetime), a contact area or picture of no
// size, a noise curve whose keys do not rise in time, a colour that is not "#RRGGBB".
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/EffectData.h"
#include "data/ProjectileData.h"

class ItemDataManager {
public:
    static constexpr std::string_view kResource = "data/Managers/ItemDataManager.json";

    std::vector<ProjectileData> projectiles;
    std::vector<EffectData> effects;

    // The shared registry; empty (every key at its defaults) when the shipped file cannot be read,
    // with the error logged and kept in LoadError().
    static const ItemDataManager& Instance();
    static const std::string& LoadError();

    // Throws engine::AssetError naming the file, the entry and the field.
    static ItemDataManager Load(std::string_view resource = kResource);
    static ItemDataManager FromJson(const nlohmann::json& json, const std::string& file);

    // The authored record of a key, or the defaults for it.
    ProjectileData Projectile(ItemID id) const;
    EffectData Effect(ItemID id) const;
    const ProjectileData* FindProjectile(ItemID id) const;
    const EffectData* FindEffect(ItemID id) const;
};
