#include "data/CharacterDataManager.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "data/ContentReader.h"
#include "data/ItemType.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::json;

std::string At(std::string_view entry, std::string_view field, std::size_t index) {
    return std::string(entry) + ", " + std::string(field) + "[" + std::to_string(index) + "]";
}

AnimEffect ReadAnimEffect(const ContentReader& in, const Json& json, const std::string& entry) {
    in.ExpectObject(json, entry);
    in.WarnUnknownFields(json, entry,
                         {"skin0", "skin1", "skin2", "skin3", "skin4", "alwayPlay", "followBone", "bone",
                          "delayNormal", "delay", "fxItems", "sounds"});
    AnimEffect effect;
    effect.skin0 = in.Bool(json, entry, "skin0", true);
    effect.skin1 = in.Bool(json, entry, "skin1", true);
    effect.skin2 = in.Bool(json, entry, "skin2", true);
    effect.skin3 = in.Bool(json, entry, "skin3", true);
    effect.skin4 = in.Bool(json, entry, "skin4", true);
    effect.alwayPlay = in.Bool(json, entry, "alwayPlay", true);
    effect.followBone = in.Bool(json, entry, "followBone", false);
    effect.bone = in.String(json, entry, "bone", "");
    effect.delay = in.Float(json, entry, "delay", 0.0f);
    // The authored delay is the delay at speed 1 unless the file says otherwise.
    effect.delayNormal = in.Float(json, entry, "delayNormal", effect.delay);
    effect.fxItems = in.Items(json, entry, "fxItems");
    effect.sounds = in.Strings(json, entry, "sounds");
    return effect;
}

AnimData ReadAnimData(const ContentReader& in, const Json& json, const std::string& entry, AnimID kind) {
    in.ExpectObject(json, entry);
    in.WarnUnknownFields(json, entry,
                         {"ignoreHit", "skin0", "skin1", "skin2", "skin3", "skin4", "id", "direction", "name",
                          "icon", "anim", "animEventNormal", "animEvent", "attackRange", "dmgPercent", "dmg",
                          "duration", "effects", "timeScale"});
    AnimData data;
    data.ignoreHit = in.Bool(json, entry, "ignoreHit", false);
    data.skin0 = in.Bool(json, entry, "skin0", true);
    data.skin1 = in.Bool(json, entry, "skin1", true);
    data.skin2 = in.Bool(json, entry, "skin2", true);
    data.skin3 = in.Bool(json, entry, "skin3", true);
    data.skin4 = in.Bool(json, entry, "skin4", true);
    data.id = in.Enum(json, entry, "id", kAnimIDNames, kind);
    data.direction = in.Enum(json, entry, "direction", kAnimDirectionNames, AnimDirection::Len);
    data.name = in.String(json, entry, "name", "");
    data.icon = in.Strings(json, entry, "icon");
    data.anim = in.String(json, entry, "anim", "");
    data.animEvent = in.Float(json, entry, "animEvent", 0.0f);
    data.animEventNormal = in.Float(json, entry, "animEventNormal", data.animEvent);
    data.attackRange = in.Float(json, entry, "attackRange", 1.0f);
    data.dmgPercent = in.Float(json, entry, "dmgPercent", 1.0f);
    data.dmg = in.Int(json, entry, "dmg", 0);
    data.duration = in.Float(json, entry, "duration", 0.0f);
    data.timeScale = in.Float(json, entry, "timeScale", 1.0f);
    const Json& effects = in.ArrayOrEmpty(json, entry, "effects");
    for (std::size_t i = 0; i < effects.size(); ++i)
        data.effects.push_back(ReadAnimEffect(in, effects[i], At(entry, "effects", i)));
    return data;
}

AnimInfo ReadAnimInfo(const ContentReader& in, const Json& json, const std::string& entry) {
    in.ExpectObject(json, entry);
    in.WarnUnknownFields(json, entry, {"id", "animDatas"});
    AnimInfo info;
    info.id = in.Enum(json, entry, "id", kAnimIDNames);
    const Json& datas = in.ArrayOrEmpty(json, entry, "animDatas");
    for (std::size_t i = 0; i < datas.size(); ++i)
        info.animDatas.push_back(ReadAnimData(in, datas[i], At(entry, "animDatas", i), info.id));
    return info;
}

SpineData ReadSpineData(const ContentReader& in, const Json& json, const std::string& entry,
                        std::string_view field) {
    SpineData spine;
    const auto it = json.find(field);
    if (it == json.end() || it->is_null()) return spine;
    const std::string where = entry + ", " + std::string(field);
    in.ExpectObject(*it, where);
    in.WarnUnknownFields(*it, where, {"dataAsset", "skeletonMaterial", "skins", "AllBones", "boneDatas"});
    spine.dataAsset = in.String(*it, where, "dataAsset", "");
    spine.skeletonMaterial = in.String(*it, where, "skeletonMaterial", "");
    spine.skins = in.Strings(*it, where, "skins");
    spine.AllBones = in.Strings(*it, where, "AllBones");
    const Json& bones = in.ArrayOrEmpty(*it, where, "boneDatas");
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::string boneEntry = At(where, "boneDatas", i);
        in.ExpectObject(bones[i], boneEntry);
        in.WarnUnknownFields(bones[i], boneEntry, {"id", "name"});
        spine.boneDatas.push_back({in.Enum(bones[i], boneEntry, "id", kBoneIDNames),
                                   in.String(bones[i], boneEntry, "name", "")});
    }
    return spine;
}

bool IsPriceKey(ItemID id) {
    return id == ItemID::Gold || id == ItemID::Evolve || id == ItemID::PlayingLevel || id == ItemID::Ads;
}

UpgradeRequireData ReadUpgradeStep(const ContentReader& in, const Json& json, const std::string& entry) {
    in.ExpectObject(json, entry);
    in.WarnUnknownFields(json, entry, {"type", "requires", "attributeModifys"});
    UpgradeRequireData step;
    step.type = in.Enum(json, entry, "type", kUpgradeTypeNames);
    const Json& prices = in.ArrayOrEmpty(json, entry, "requires");
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string priceEntry = At(entry, "requires", i);
        in.ExpectObject(prices[i], priceEntry);
        in.WarnUnknownFields(prices[i], priceEntry, {"item", "value"});
        const ItemValue price{in.Item(prices[i], priceEntry, "item"), in.Int(prices[i], priceEntry, "value")};
        // A hero screen adds each price to its key; an unknown key has nowhere to go.
        if (!IsPriceKey(price.item))
            in.FailField(priceEntry, "item", "must be Gold, Evolve, PlayingLevel or Ads, not " + ToString(price.item));
        step.requires_.push_back(price);
    }
    const Json& modifiers = in.ArrayOrEmpty(json, entry, "attributeModifys");
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        const std::string modEntry = At(entry, "attributeModifys", i);
        in.ExpectObject(modifiers[i], modEntry);
        in.WarnUnknownFields(modifiers[i], modEntry, {"attribute", "modifyType", "value"});
        step.attributeModifys.push_back({in.Item(modifiers[i], modEntry, "attribute"),
                                         in.Enum(modifiers[i], modEntry, "modifyType", kModifyTypeNames),
                                         in.Float(modifiers[i], modEntry, "value")});
    }
    return step;
}

UpgradeData ReadUpgradeRow(const ContentReader& in, const Json& json, const std::string& entry) {
    in.ExpectObject(json, entry);
    in.WarnUnknownFields(json, entry, {"level", "requires"});
    UpgradeData row;
    row.level = in.Int(json, entry, "level");
    const Json& steps = in.ArrayOrEmpty(json, entry, "requires");
    for (std::size_t i = 0; i < steps.size(); ++i)
        row.requires_.push_back(ReadUpgradeStep(in, steps[i], At(entry, "requires", i)));
    return row;
}

CharacterData ReadCharacter(const ContentReader& in, const Json& json, std::string entry) {
    in.ExpectObject(json, entry);
    CharacterData data;
    data.id = in.Item(json, entry, "id");
    entry += " " + ToString(data.id);
    in.WarnUnknownFields(json, entry,
                         {"id", "bulletID", "ultimateBullet", "bulletDestroy", "tu_skill_fx", "attackTask",
                          "characterName", "star", "maxHp", "moveSpeed", "description", "baseHP",
                          "rateUpgradeHP", "baseAtk", "rateUpgradeAtk", "enemyLvUpPerLevel", "spineData",
                          "uiSpineData", "animInfos", "soLanEvovle", "level_unlock_require", "videoUnlock",
                          "baseGoldLevelUp", "addGoldLevelup", "upgradeDatas"});
    data.bulletID = in.Item(json, entry, "bulletID");
    data.ultimateBullet = in.Item(json, entry, "ultimateBullet");
    data.bulletDestroy = in.Item(json, entry, "bulletDestroy");
    data.tu_skill_fx = in.Item(json, entry, "tu_skill_fx");
    data.attackTask = in.Enum(json, entry, "attackTask", kAttackTaskIDNames, AttackTaskID::CharacterAttackTask);
    data.characterName = in.String(json, entry, "characterName", "");
    data.star = in.Int(json, entry, "star");
    data.description = in.String(json, entry, "description", "");
    data.baseHP = in.Int(json, entry, "baseHP");
    if (data.baseHP < 1) in.FailField(entry, "baseHP", "must be at least 1, not " + std::to_string(data.baseHP));
    data.maxHp = in.Int(json, entry, "maxHp", data.baseHP);
    data.hp = Observable<std::int32_t>(data.baseHP);
    data.moveSpeed = Observable<float>(in.Float(json, entry, "moveSpeed"));
    data.rateUpgradeHP = in.Int(json, entry, "rateUpgradeHP");
    data.baseAtk = in.Int(json, entry, "baseAtk");
    if (data.baseAtk < 0) in.FailField(entry, "baseAtk", "must not be negative: " + std::to_string(data.baseAtk));
    data.rateUpgradeAtk = in.Float(json, entry, "rateUpgradeAtk");
    data.enemyLvUpPerLevel = in.Int(json, entry, "enemyLvUpPerLevel");
    data.spineData = ReadSpineData(in, json, entry, "spineData");
    data.uiSpineData = ReadSpineData(in, json, entry, "uiSpineData");
    const Json& anims = in.ArrayOrEmpty(json, entry, "animInfos");
    for (std::size_t i = 0; i < anims.size(); ++i)
        data.animInfos.push_back(ReadAnimInfo(in, anims[i], At(entry, "animInfos", i)));
    data.soLanEvovle = in.Int(json, entry, "soLanEvovle");
    if (data.soLanEvovle > CharacterData::kMaxSoLanEvovle)
        in.FailField(entry, "soLanEvovle",
                     "must be at most " + std::to_string(CharacterData::kMaxSoLanEvovle) + ", not " +
                         std::to_string(data.soLanEvovle));
    data.level_unlock_require = in.Int(json, entry, "level_unlock_require");
    data.videoUnlock = in.Int(json, entry, "videoUnlock");
    data.baseGoldLevelUp = in.Int(json, entry, "baseGoldLevelUp");
    data.addGoldLevelup = in.Int(json, entry, "addGoldLevelup");
    const Json& rows = in.Array(json, entry, "upgradeDatas");
    for (std::size_t i = 0; i < rows.size(); ++i)
        data.upgradeDatas.push_back(ReadUpgradeRow(in, rows[i], At(entry, "upgradeDatas", i)));
    return data;
}

std::vector<CharacterData> ReadList(const ContentReader& in, const Json& json, std::string_view field,
                                    bool (*isKind)(ItemID), std::string_view kind, std::set<ItemID>& seen) {
    std::vector<CharacterData> list;
    const Json& entries = in.Array(json, "the file", field);
    list.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        CharacterData data = ReadCharacter(in, entries[i], entry);
        const std::string named = entry + " " + ToString(data.id);
        // Get() searches a tier's own list only, so a tier filed in the other list could never be found.
        if (!isKind(data.id)) in.FailField(named, "id", "is not a " + std::string(kind) + " tier");
        if (!seen.insert(data.id).second) in.FailField(named, "id", "is listed twice");
        data.FillDerived(static_cast<std::int32_t>(i));
        list.push_back(std::move(data));
    }
    return list;
}

const CharacterData* Find(const std::vector<CharacterData>& list, ItemID id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const CharacterData& d) { return d.id == id; });
    return it != list.end() ? &*it : nullptr;
}

struct Shared {
    CharacterDataManager registry;
    std::string error;
};

const Shared& SharedRegistry() {
    static const Shared shared = [] {
        Shared loaded;
        try {
            loaded.registry = CharacterDataManager::Load();
        } catch (const engine::AssetError& e) {
            loaded.error = e.what();
            engine::Log::Error(loaded.error);
        }
        return loaded;
    }();
    return shared;
}

}  // namespace

const CharacterDataManager& CharacterDataManager::Instance() { return SharedRegistry().registry; }
const std::string& CharacterDataManager::LoadError() { return SharedRegistry().error; }

CharacterDataManager CharacterDataManager::Load(std::string_view resource) {
    return FromJson(engine::Assets::ReadJson(resource), engine::Assets::Resolve(resource).string());
}

CharacterDataManager CharacterDataManager::FromJson(const nlohmann::json& json, const std::string& file) {
    const ContentReader in(file);
    in.ExpectObject(json, "the file");
    in.WarnUnknownFields(json, "the file", {"meelesMergerOrder", "rangesMergerOrder"});
    std::set<ItemID> seen;
    CharacterDataManager manager;
    manager.meelesMergerOrder = ReadList(in, json, "meelesMergerOrder", &ItemType::IsMeele, "melee", seen);
    manager.rangesMergerOrder = ReadList(in, json, "rangesMergerOrder", &ItemType::IsRange, "ranged", seen);
    return manager;
}

const CharacterData* CharacterDataManager::Get(ItemID id) const {
    if (ItemType::IsMeele(id)) return Find(meelesMergerOrder, id);
    if (ItemType::IsRange(id)) return Find(rangesMergerOrder, id);
    return nullptr;
}

std::optional<CharacterData> CharacterDataManager::GetHeroClone(ItemID id, std::int32_t star,
                                                                std::int32_t heroLevel,
                                                                std::int32_t heroMaxLevel) const {
    const CharacterData* data = Find(meelesMergerOrder, id);
    if (!data) return std::nullopt;
    return data->CreateInstance(CharacterSide::Player, star);
}
