#include "battle/LevelEditor.h"

#include <algorithm>
#include <cstdio>

#include "battle/LevelBonusPrefab.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/Content.h"
#include "core/ContentPoolable.h"
#include "data/CharacterDataManager.h"
#include "data/ContentCheck.h"
#include "data/ItemType.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "units/UnitTemplates.h"

using Json = nlohmann::json;

namespace {

constexpr const char* kNoMapPrefab = "Khong co map prefab";
constexpr const char* kNoMapLevelBonusPrefab = "Khong co map level bonus prefab";
constexpr const char* kNoLevelBonusPrefab = "Khong co level bonus prefab";

std::string Where(int2 pos) { return "(" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")"; }

bool OnBoard(int2 pos) {
    return pos.x >= 0 && pos.x < GridCreator::Width && pos.y >= 0 && pos.y < GridCreator::Height;
}

// A bonus board is a LevelPrefab too: the normal board is the one that is not.
template <class Layout>
Layout* FindBoard(bool bonus) {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene) return nullptr;
    std::vector<Layout*> found;
    scene->FindObjectsOfType<Layout>(found, true);
    for (Layout* layout : found)
        if (!layout->gameObject().IsDestroyed() &&
            (dynamic_cast<LevelBonusPrefab*>(layout) != nullptr) == bonus)
            return layout;
    return nullptr;
}

void RemoveUnit(Slot& slot) {
    if (MainCharacter* unit = slot.content()) {
        slot.SetContent(nullptr);
        unit->Kill();
    }
}

void RemoveUnits(const LevelPrefab& board) {
    for (const auto& ref : board.allSlots)
        if (Slot* slot = ref.get()) RemoveUnit(*slot);
}

// A formation as the registry stores it, over whatever else `into` already holds.
Json FormationJson(const std::vector<ItemID>& ids, const std::vector<int2>& slots, Json into) {
    if (!into.is_object()) into = Json::object();
    Json names = Json::array(), cells = Json::array();
    for (const ItemID id : ids) names.push_back(ToString(id));
    for (const int2 pos : slots) cells.push_back({{"x", pos.x}, {"y", pos.y}});
    into["quanIDs"] = std::move(names);
    into["quanSlots"] = std::move(cells);
    return into;
}

// Rewrites the entries saved since the last write; a new entry goes at the end, as it was appended.
template <class Data, class Write>
void MergeEntries(Json& registry, const char* field, const std::vector<Data>& datas,
                  const std::set<std::size_t>& saved, Write write) {
    Json& list = registry[field];
    if (!list.is_array()) list = Json::array();
    for (const std::size_t i : saved) {
        if (i < list.size()) {
            write(list[i], datas[i]);
        } else {
            Json entry = Json::object();
            write(entry, datas[i]);
            list.push_back(std::move(entry));
        }
    }
}

}  // namespace

LevelEditor LevelEditor::Open(const std::filesystem::path& file) {
    const engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(file);
    if (!read) throw engine::AssetError(file.string() + ": " + read.error);
    Json json;
    try {
        json = Json::parse(read.bytes);
    } catch (const Json::parse_error& e) {
        throw engine::AssetError(file.string() + ": the file: is not JSON: " + e.what());
    }
    LevelEditor editor;
    editor.grid = GridCreator::FromJson(json, file.string());
    editor.source_ = std::move(json);
    editor.file_ = file;
    return editor;
}

void LevelEditor::BuildScene(engine::Scene&) {
    engine::GameObject& registry = engine::GameObject::Create("Content");
    std::vector<Vestrel::GameCore::ContentEntry> entries{{{"Slot_0", Slot::BuildTemplate}, "board/slot"}};
    for (auto& entry : UnitTemplates::Entries({.skeletons = false, .visuals = false}))
        entries.push_back(std::move(entry));
    registry.AddComponent<Vestrel::GameCore::ContentPoolable>(std::move(entries));
    GridCreator::GenerateLevelPrefab(ItemID::Slot_0);
    GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0);
}

LevelPrefab* LevelEditor::MapPrefab() { return FindBoard<LevelPrefab>(false); }
LevelBonusPrefab* LevelEditor::BonusPrefab() { return FindBoard<LevelBonusPrefab>(true); }

LevelPrefab* LevelEditor::CurrentBoard() const {
    return onBonus_ ? static_cast<LevelPrefab*>(BonusPrefab()) : MapPrefab();
}

void LevelEditor::LoadLevel() {
    onBonus_ = false;
    LevelPrefab* board = MapPrefab();
    if (!board) {
        engine::Log::Error(kNoMapPrefab);
        return;
    }
    board->level = grid.level;
    RemoveUnits(*board);
    if (const LevelData* data = grid.GetLevelData(grid.level)) board->LoadDoiHinh(data->doiHinh);
}

void LevelEditor::NextLevel() {
    if (!MapPrefab()) return LoadLevel();  // logs the missing board, changes nothing
    ++grid.level;
    LoadLevel();
}

void LevelEditor::PreviousLevel() {
    if (!MapPrefab()) return LoadLevel();
    grid.level = std::max(grid.level - 1, 0);
    LoadLevel();
}

void LevelEditor::Reset() {
    onBonus_ = false;
    if (LevelPrefab* board = MapPrefab())
        RemoveUnits(*board);
    else
        engine::Log::Error(kNoMapPrefab);
}

void LevelEditor::SaveLevelData() {
    onBonus_ = false;
    LevelPrefab* board = MapPrefab();
    if (!board) {
        engine::Log::Error(kNoMapPrefab);
        return;
    }
    auto it = std::ranges::find(grid.levelDatas, grid.level, &LevelData::level);
    if (it == grid.levelDatas.end()) it = grid.levelDatas.insert(it, LevelData{grid.level, {}});
    board->level = grid.level;  // the entry is the one being edited, whatever the board last showed
    board->SaveData(*it);
    savedLevels_.insert(static_cast<std::size_t>(it - grid.levelDatas.begin()));
}

void LevelEditor::LoadLevelBonus() {
    onBonus_ = true;
    LevelBonusPrefab* board = BonusPrefab();
    if (!board) {
        engine::Log::Error(kNoMapLevelBonusPrefab);
        return;
    }
    board->level = grid.bonusLevel;
    RemoveUnits(*board);
    if (const LevelBonusData* data = grid.GetLevelBonusData(grid.bonusLevel))
        board->LoadDoiHinhLevelBonus(data->levelBonusDoiHinh);
}

void LevelEditor::NextBonusLevel() {
    if (!BonusPrefab()) return LoadLevelBonus();
    grid.bonusLevel += kBonusStep;
    LoadLevelBonus();
}

void LevelEditor::PreviousBonusLevel() {
    if (!BonusPrefab()) return LoadLevelBonus();
    if (grid.bonusLevel >= kBonusStep) grid.bonusLevel -= kBonusStep;
    LoadLevelBonus();
}

void LevelEditor::ResetLevelBonus() {
    onBonus_ = true;
    if (LevelBonusPrefab* board = BonusPrefab())
        RemoveUnits(*board);
    else
        engine::Log::Error(kNoMapLevelBonusPrefab);
}

void LevelEditor::GenerateLevelBonus() {
    onBonus_ = true;
    GridCreator::GenerateLevelBonusPrefab(ItemID::Slot_0).level = grid.bonusLevel;
    // The designer works between frames: the replaced board must be gone before the next lookup.
    engine::GameObject::FlushDestroyed();
}

void LevelEditor::SaveLevelBonusData() {
    onBonus_ = true;
    LevelBonusPrefab* board = BonusPrefab();
    if (!board) {
        engine::Log::Error(kNoLevelBonusPrefab);
        return;
    }
    auto it = std::ranges::find(grid.levelBonusDatas, grid.bonusLevel, &LevelBonusData::level);
    if (it == grid.levelBonusDatas.end()) {
        LevelBonusData data;
        data.level = grid.bonusLevel;
        it = grid.levelBonusDatas.insert(it, std::move(data));
    }
    board->level = grid.bonusLevel;
    board->SaveData(*it);
    savedBonusLevels_.insert(static_cast<std::size_t>(it - grid.levelBonusDatas.begin()));
}

std::string LevelEditor::Place(ItemID id, int2 pos) {
    using Vestrel::GameCore::Content;
    if (!ItemType::IsMeele(id) && !ItemType::IsRange(id))
        return ToString(id) +
               " is not a melee or ranged unit (Danh_Gan_1 to Danh_Gan_10, Danh_Xa_1 to Danh_Xa_10)";
    if (!OnBoard(pos)) return "slot " + Where(pos) + " is outside the 5 x 6 board";
    LevelPrefab* board = CurrentBoard();
    if (!board) return onBonus_ ? kNoMapLevelBonusPrefab : kNoMapPrefab;
    if (!onBonus_ && pos.y < Slot::Area_Y)
        return "slot " + Where(pos) +
               " is on the player's rows; a normal level keeps only the enemy rows 3 to 5";
    Slot* slot = board->FindSlot(pos);
    if (!slot) return "the board has no slot " + Where(pos);
    if (!Content::GetPrefab<MainCharacter>([id](MainCharacter& unit) { return unit.id == id; }))
        return "no unit template for " + ToString(id);
    RemoveUnit(*slot);
    if (!board->LoadContent(id, pos)) return "could not place " + ToString(id) + " on " + Where(pos);
    return {};
}

std::string LevelEditor::Remove(int2 pos) {
    if (!OnBoard(pos)) return "slot " + Where(pos) + " is outside the 5 x 6 board";
    LevelPrefab* board = CurrentBoard();
    if (!board) return onBonus_ ? kNoMapLevelBonusPrefab : kNoMapPrefab;
    Slot* slot = board->FindSlot(pos);
    if (!slot || !slot->content()) return "no unit stands on " + Where(pos);
    RemoveUnit(*slot);
    return {};
}

std::string LevelEditor::Show() const {
    const LevelPrefab* board = CurrentBoard();
    std::string out = onBonus_ ? "Level Bonus Prefab, bonus level " + std::to_string(grid.bonusLevel)
                               : "Map Prefab, level " + std::to_string(grid.level);
    out += " (shown " + std::to_string((onBonus_ ? grid.bonusLevel : grid.level) + 1) + ")\n";
    if (!board) return out + (onBonus_ ? kNoMapLevelBonusPrefab : kNoMapPrefab) + std::string("\n");
    for (int y = GridCreator::Height - 1; y >= 0; --y) {
        std::string row = std::to_string(y) + " |";
        for (int x = 0; x < GridCreator::Width; ++x) {
            const Slot* slot = board->FindSlot({x, y});
            const MainCharacter* unit = slot ? slot->content() : nullptr;
            const std::string cell = unit ? ToString(unit->id) : ".";
            row += " " + cell + std::string(cell.size() < 11 ? 11 - cell.size() : 0, ' ');
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    out += "   ";
    for (int x = 0; x < GridCreator::Width; ++x) out += " " + std::to_string(x) + std::string(10, ' ');
    while (out.back() == ' ') out.pop_back();
    return out + "\n";
}

LevelEditor::SaveResult LevelEditor::Save() {
    SaveResult result;
    // Without the unit configurations the merge orders would come out empty and be stored so.
    if (!CharacterDataManager::LoadError().empty()) {
        result.error =
            "the unit configurations could not be read, so the registry's lists cannot be derived: " +
            CharacterDataManager::LoadError();
        return result;
    }
    Json registry = source_;
    MergeEntries(
        registry, "levelDatas", grid.levelDatas, savedLevels_, [](Json& entry, const LevelData& data) {
            entry["level"] = data.level;
            entry["doiHinh"] =
                FormationJson(data.doiHinh.quanIDs, data.doiHinh.quanSlots, entry.value("doiHinh", Json()));
        });
    MergeEntries(registry, "levelBonusDatas", grid.levelBonusDatas, savedBonusLevels_,
                 [](Json& entry, const LevelBonusData& data) {
                     entry["level"] = data.level;
                     if (!entry.contains("isLevelBoss")) entry["isLevelBoss"] = data.isLevelBoss;
                     const LevelBonusDoiHinh& formation = data.levelBonusDoiHinh;
                     entry["levelBonusDoiHinh"] = FormationJson(formation.quanIDs, formation.quanSlots,
                                                                entry.value("levelBonusDoiHinh", Json()));
                 });
    registry["level"] = grid.level;
    registry["bonusLevel"] = grid.bonusLevel;

    ContentCheck check;
    check.CheckGridCreator(registry, CharacterDataManager::Instance(), file_.string(), false);
    result.errors = check.errors;
    result.warnings = check.warnings;
    if (!check.WriteTo(file_, result.error)) return result;
    source_ = check.gridCreator;
    grid = GridCreator::FromJson(source_, file_.string());
    savedLevels_.clear();
    savedBonusLevels_.clear();
    return result;
}
