#include "battle/BoardCheck.h"

#include "battle/GridCreator.h"
#include "battle/LevelPrefab.h"
#include "data/CharacterDataManager.h"
#include "engine/core/Assets.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

namespace {
bool SideHasUnit(const LevelPrefab& board, CharacterSide side) {
    for (const auto& ref : board.allSlots)
        if (const Slot* slot = ref.get(); slot && slot->side() == side && slot->content()) return true;
    return false;
}
}  // namespace

std::string BoardCheck::Fault(const LevelPrefab* board, bool levelBonus, std::int32_t level) {
    if (const std::string& failed = CharacterDataManager::LoadError(); !failed.empty()) return failed;
    if (const std::string& failed = GridCreator::LoadError(); !failed.empty()) return failed;
    const std::string registry = engine::Assets::Resolve(GridCreator::kResource).string();
    const std::string list = levelBonus ? "levelBonusDatas" : "levelDatas";
    if (!board)
        return registry + ": the file: field \"" + list + "\" is empty: no layout to spawn for level " +
               std::to_string(level);
    for (const LevelPrefab::Held& unit : board->MissingUnits()) {
        // The player's own saved units keep their held slots and the battle goes on without them
        // (LevelPrefab); a layout's units are the battle itself.
        const Slot* slot = board->FindSlot(unit.pos);
        if (!levelBonus && slot && slot->side() == CharacterSide::Player) continue;
        return ToString(unit.id) + " at (" + std::to_string(unit.pos.x) + ", " + std::to_string(unit.pos.y) +
               ") cannot be made: " + UnitTemplates::WhyNoTemplate(unit.id);
    }
    const std::string layout = registry + ": " + list + " level " + std::to_string(board->level) + ": ";
    if (!SideHasUnit(*board, CharacterSide::Enemy)) return layout + "no enemy unit";
    if (levelBonus && !SideHasUnit(*board, CharacterSide::Player)) return layout + "no player unit";
    return "";
}
