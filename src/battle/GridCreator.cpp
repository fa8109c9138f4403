#include "battle/GridCreator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/ContentPoolable.h"
#include "data/CharacterDataManager.h"
#include "data/ContentReader.h"
#include "data/SharedContent.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"

using Json = nlohmann::json;

namespace {

// A formation's two lists are parallel: a pair is only whole when both have entry i.
template <class Formation>
Formation ReadFormation(const ContentReader& in, const Json& value, const std::string& entry) {
    Formation formation;
    in.ExpectObject(value, entry);
    const Json idsField = value.value("quanIDs", Json()), slotsField = value.value("quanSlots", Json());
    const Json& ids = in.ListOf(idsField, entry, "quanIDs");
    const Json& slots = in.ListOf(slotsField, entry, "quanSlots");
    const size_t pairs = std::min(ids.size(), slots.size());
    if (ids.size() != slots.size())
        in.Warn(entry, "quanIDs and quanSlots differ in length; only the first " + std::to_string(pairs) +
                           " pairs are used");
    for (size_t i = 0; i < pairs; ++i) {
        const std::string at = entry + ".quanSlots[" + std::to_string(i) + "]";
        in.ExpectObject(slots[i], at);
        const int2 pos{in.IntOf(slots[i].value("x", Json()), at, "x"),
                       in.IntOf(slots[i].value("y", Json()), at, "y")};
        if (pos.x < 0 || pos.x >= GridCreator::Width || pos.y < 0 || pos.y >= GridCreator::Height)
            in.FailField(at, "x", "lies outside the 5 x 6 board");
        formation.quanIDs.push_back(in.ItemOf(ids[i], entry, "quanIDs"));
        formation.quanSlots.push_back(pos);
    }
    return formation;
}

std::vector<LevelData> ReadLevels(const ContentReader& in, const Json& json, const char* field) {
    std::vector<LevelData> levels;
    if (!json.contains(field)) return levels;
    const Json& list = in.ListOf(json.at(field), "GridCreator", field);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        in.ExpectObject(list[i], entry);
        LevelData data;
        data.level = in.IntOf(list[i].value("level", Json()), entry, "level");
        data.doiHinh = ReadFormation<DoiHinh>(in, list[i].value("doiHinh", Json()), entry + ".doiHinh");
        levels.push_back(std::move(data));
    }
    return levels;
}

std::vector<ItemID> ReadIds(const ContentReader& in, const Json& json, const char* field) {
    std::vector<ItemID> ids;
    if (!json.contains(field)) return ids;
    for (const Json& id : in.ListOf(json.at(field), "GridCreator", field))
        ids.push_back(in.ItemOf(id, "GridCreator", field));
    return ids;
}

template <class T>
const T* Pick(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

const GridCreator& GridCreator::Instance() { return SharedContent<GridCreator>::Get().registry; }
const std::string& GridCreator::LoadError() { return SharedContent<GridCreator>::Get().error; }

GridCreator GridCreator::Load(std::string_view resource) {
    return FromJson(engine::Assets::ReadJson(resource), engine::Assets::Resolve(resource).string());
}

GridCreator GridCreator::FromJson(const Json& json, const std::string& file) {
    const ContentReader in(file);
    in.ExpectObject(json, "GridCreator");
    GridCreator grid;
    grid.levelDatas = ReadLevels(in, json, "levelDatas");
    grid.newListLevelBoss = ReadLevels(in, json, "newListLevelBoss");
    if (json.contains("levelBonusDatas")) {
        const Json& list = in.ListOf(json.at("levelBonusDatas"), "GridCreator", "levelBonusDatas");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string entry = "levelBonusDatas[" + std::to_string(i) + "]";
            in.ExpectObject(list[i], entry);
            LevelBonusData data;
            data.level = in.IntOf(list[i].value("level", Json()), entry, "level");
            data.isLevelBoss = list[i].value("isLevelBoss", false);
            data.levelBonusDoiHinh = ReadFormation<LevelBonusDoiHinh>(
                in, list[i].value("levelBonusDoiHinh", Json()), entry + ".levelBonusDoiHinh");
            grid.levelBonusDatas.push_back(std::move(data));
        }
    }
    grid.meelesMergeOrder = ReadIds(in, json, "meelesMergeOrder");
    grid.rangesMergeOrder = ReadIds(in, json, "rangesMergeOrder");
    if (json.contains("goldMerge"))
        for (const Json& row : in.ListOf(json.at("goldMerge"), "GridCreator", "goldMerge")) {
            in.ExpectObject(row, "goldMerge");
            grid.goldMerge.push_back({in.ItemOf(row.value("item", Json()), "goldMerge", "item"),
                                      in.IntOf(row.value("value", Json()), "goldMerge", "value")});
        }
    if (json.contains("level")) grid.level = in.IntOf(json.at("level"), "GridCreator", "level");
    if (json.contains("bonusLevel"))
        grid.bonusLevel = in.IntOf(json.at("bonusLevel"), "GridCreator", "bonusLevel");
    return grid;
}

const LevelData* GridCreator::GetLevelData(std::int32_t lv) const {
    const auto it = std::ranges::find(levelDatas, lv, &LevelData::level);
    return it == levelDatas.end() ? nullptr : &*it;
}

const LevelData* GridCreator::GetRandomLevelData() const { return Pick(levelDatas); }

const LevelBonusData* GridCreator::GetLevelBonusData(std::int32_t lv) const {
    const auto it = std::ranges::find(levelBonusDatas, lv, &LevelBonusData::level);
    return it == levelBonusDatas.end() ? nullptr : &*it;
}

const LevelBonusData* GridCreator::GetRandomLevelBonusData() const { return Pick(levelBonusDatas); }

const LevelData* GridCreator::GetBossLevelData(std::int32_t lv) const {
    const auto it = std::ranges::find(newListLevelBoss, lv, &LevelData::level);
    return it == newListLevelBoss.end() ? nullptr : &*it;
}

std::optional<ItemID> GridCreator::StrongestID(const std::vector<ItemID>& ids) {
    std::optional<ItemID> best;
    std::int32_t bestAtk = 0;
    for (ItemID id : ids) {
        const CharacterData* config = CharacterDataManager::Instance().Get(id);
        if (!config) continue;
        if (!best || config->baseAtk > bestAtk) {
            best = id;
            bestAtk = config->baseAtk;
        }
    }
    return best;
}

bool GridCreator::GetLevelBossComplete(std::int32_t lv) {
    return engine::Prefs::Main().GetInt(BossLevelKey(lv)) == 1;
}

void GridCreator::SetLevelBossComplete(std::int32_t lv) { engine::Prefs::Main().SetInt(BossLevelKey(lv), 1); }

LevelPrefab& GridCreator::GenerateLevelPrefab(ItemID slotID) {
    if (engine::Scene* scene = engine::SceneManager::ActiveScene()) {
        std::vector<LevelPrefab*> old;
        for (const auto& root : scene->roots()) root->GetComponentsInChildren<LevelPrefab>(old, true);
        for (LevelPrefab* layout : old) engine::GameObject::Destroy(&layout->gameObject());
    }
    engine::GameObject& root = engine::GameObject::Create("Map Prefab");
    auto& layout = root.AddComponent<LevelPrefab>();
    engine::GameObject& cells = engine::GameObject::Create("CellGrid", &root);
    engine::GameObject::Create("Units", &root);
    layout.allSlots = GenerateGrid(slotID, cells);
    return layout;
}

std::vector<engine::Ref<Slot>> GridCreator::GenerateGrid(ItemID slotID, engine::GameObject& parent) {
    std::vector<engine::Ref<Slot>> slots;
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < Height; ++y) {
            Slot* slot = dynamic_cast<Slot*>(Vestrel::GameCore::ContentPoolable::Emit(slotID));
            if (!slot) continue;  // no slot template in this scene's registry
            slot->SetPosition({x, y});
            slot->gameObject().name = "Slot_" + std::to_string(x) + "x" + std::to_string(y);
            const engine::Vec2 at = GameScene::SlotCenter(x, y);
            slot->gameObject().SetParent(&parent, false);
            slot->transform().localPosition = {at.x, at.y, 0};
            slots.emplace_back(slot);
        }
    return slots;
}
