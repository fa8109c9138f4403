#pragma once
// The content check: reads every configuration file the game ships (the sprite table, the unit
// configurations with their skeletons and the skeletons' pictures, every other picture, the item
// templates, the level registry "Managers/GridCreator", the new profile's defaults "Managers/User",
// the sound bank, the string table through TextCheck) and reports each authoring mistake as one line naming
// the file, the entry and the field. A skeleton is read by the game's own reader, so whatever would keep a
// unit off the board (a cut file, a missing parent, a parent cycle, a slot on no bone, a skin on no slot) is
// an error here first. The game's own lines ("Sai level 3", "Miss anim Die in ...", "... thieu bone bung")
// lead the error they belong to. It also derives the level registry's computed lists (the two merge orders,
// the boss levels, goldMerge), exactly as the level designer's tool does. Used by tools/content-check, the
// level editor and the content tests, so the shipped content is checked on every test run.
//
// Nothing here changes game state; Write is the only operation that touches a file.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CharacterDataManager.h"
#include "data/ItemDataManager.h"
#include "data/ItemValue.h"
#include "data/SpriteManager.h"
#include "engine/anim/SkeletonData.h"

namespace engine {
class SoundBank;
}

class ContentCheck {
public:
    static constexpr std::string_view kGridCreator = "data/Managers/GridCreator.json";
    static constexpr std::string_view kUser = "data/Managers/User.json";
    static constexpr int kWidth = 5;   // GridCreator.Width
    static constexpr int kHeight = 6;  // GridCreator.Height
    static constexpr int kAreaY = 3;   // rows below it are the player's

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The registry with its derived lists filled in, when GridCreator could be read.
    nlohmann::json gridCreator;

    bool Ok() const { return errors.empty(); }

    // Every shipped file under the current content root (engine::Assets::Root()).
    static ContentCheck Run();

    // The parts, for fixtures. `file` is the name messages show.
    void CheckCharacters(const CharacterDataManager& characters, const std::string& file);
    void CheckSprites(const SpriteManager& sprites, const std::string& file, bool picturesOnDisk);
    // Every unit's projectile is of the class its attack launches; every listed item's pictures
    // are on disk and its sounds in `bank` (none: sounds unchecked).
    void CheckItems(const ItemDataManager& items, const CharacterDataManager& characters,
                    const std::string& file, const engine::SoundBank* bank);
    // The default counters of a new profile ("Managers/User").
    void CheckUser(const nlohmann::json& user, const std::string& file);
    // Reads the registry, validates it against the unit configurations and fills gridCreator.
    // With storedListsCurrent, stale derived lists in `registry` are errors too (the shipped file);
    // the level editor passes false, as it stores the lists computed here.
    void CheckGridCreator(const nlohmann::json& registry, const CharacterDataManager& characters,
                          const std::string& file, bool storedListsCurrent = true);

    // The derived lists.
    static std::vector<ItemID> MergeOrder(const std::vector<CharacterData>& configs);
    // Gold of the first n tier-one purchases (288, 416, 544, ...) with n = 2^mergeOrder.
    static std::int64_t GoldToBuild(std::int32_t mergeOrder);
    // Entries already present stay; every unit of the melee order, then the ranged order, that has
    // none gets one.
    static std::vector<ItemValue> GoldMerge(std::vector<ItemValue> existing,
                                            const CharacterDataManager& characters);
    static nlohmann::json BossLevels(const nlohmann::json& levelDatas);

    // Writes gridCreator back to the registry file whole (atomically); false with a message.
    bool Write(std::string& error) const;
    // The same to another copy of the registry.
    bool WriteTo(const std::filesystem::path& file, std::string& error) const;

private:
    void Error(std::string line);
    // The skeleton a description names, read as the game reads it, with its bone roles, skin names
    // and (once per file) the pictures of its skins; nothing when there is none or it does not load.
    const engine::SkeletonData* CheckSkeleton(const SpineData& spine, const std::string& field,
                                              const std::string& file, const std::string& entry);
    void CheckSkeletonPictures(const engine::SkeletonData& skeleton, const std::string& asset);
    void CheckAnimations(const CharacterData& unit, const engine::SkeletonData* battle,
                         const engine::SkeletonData* portrait, const std::string& file,
                         const std::string& entry);
    // A picture on disk that parses as SVG; each path is read once per check.
    void CheckPicture(const std::string& file, const std::string& entry, const std::string& field,
                      const std::string& path);

    std::set<std::string> checkedPictures_, checkedSkeletons_;
};
