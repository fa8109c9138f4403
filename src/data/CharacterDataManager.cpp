#include "data/CharacterDataManager.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/ContentRecord.h"
#include "data/ItemType.h"
#include "data/SharedContent.h"
#include "engine/core/Assets.h"

namespace {

using Json = nlohmann::json;

template <class Record, class ReadOne>
std::vector<Record> ReadEach(ContentRecord& parent, std::string_view field, bool required, ReadOne readOne) {
    const Json& list = required ? parent.List(field) : parent.ListOrEmpty(field);
    std::vector<Record> records;
    records.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ContentRecord record(parent.Reader(), list[i], parent.Nested(field, i));
        records.push_back(readOne(record));
    }
    return records;
}

// Animation data and effects carry the same five skin marks, all on unless written.
template <class Marked>
void ReadSkinMarks(ContentRecord& in, Marked& marked) {
    marked.skin0 = in.Bool("skin0", true);
    marked.skin1 = in.Bool("skin1", true);
    marked.skin2 = in.Bool("skin2", true);
    marked.skin3 = in.Bool("skin3", true);
    marked.skin4 = in.Bool("skin4", true);
}

AnimEffect ReadAnimEffect(ContentRecord& in) {
    AnimEffect effect;
    ReadSkinMarks(in, effect);
    effect.alwayPlay = in.Bool("alwayPlay", true);
    effect.followBone = in.Bool("followBone", false);
    effect.bone = in.String("bone", "");
    effect.delay = in.Float("delay", 0.0f);
    // Authors write the delay at speed 1; the speed-1 copy follows it unless written too.
    effect.delayNormal = in.Float("delayNormal", effect.delay);
    effect.fxItems = in.Items("fxItems");
    effect.sounds = in.Strings("sounds");
    return effect;
}

AnimData ReadAnimData(ContentRecord& in, AnimID kind) {
    AnimData data;
    data.ignoreHit = in.Bool("ignoreHit", false);
    ReadSkinMarks(in, data);
    data.id = in.Enum("id", kAnimIDNames, kind);
    data.direction = in.Enum("direction", kAnimDirectionNames, AnimDirection::Len);
    data.name = in.String("name", "");
    data.icon = in.Strings("icon");
    data.anim = in.String("anim", "");
    data.animEvent = in.Float("animEvent", 0.0f);
    data.animEventNormal = in.Float("animEventNormal", data.animEvent);
    data.attackRange = in.Float("attackRange", 1.0f);
    data.dmgPercent = in.Float("dmgPercent", 1.0f);
    data.dmg = in.Int("dmg", 0);
    data.duration = in.Float("duration", 0.0f);
    data.timeScale = in.Float("timeScale", 1.0f);
    data.effects = ReadEach<AnimEffect>(in, "effects", false, ReadAnimEffect);
    return data;
}

AnimInfo ReadAnimInfo(ContentRecord& in) {
    AnimInfo info;
    info.id = in.Enum("id", kAnimIDNames);
    info.animDatas = ReadEach<AnimData>(in, "animDatas", false,
                                        [&info](ContentRecord& data) { return ReadAnimData(data, info.id); });
    return info;
}

SpineData ReadSpineData(ContentRecord& parent, std::string_view field) {
    SpineData spine;
    const Json* value = parent.Find(field);
    if (!value || value->is_null()) return spine;
    ContentRecord in(parent.Reader(), *value, parent.Nested(field));
    spine.dataAsset = in.String("dataAsset", "");
    spine.skeletonMaterial = in.String("skeletonMaterial", "");
    spine.skins = in.Strings("skins");
    spine.AllBones = in.Strings("AllBones");
    spine.boneDatas = ReadEach<BoneData>(in, "boneDatas", false, [](ContentRecord& bone) {
        return BoneData{bone.Enum("id", kBoneIDNames), bone.String("name", "")};
    });
    return spine;
}

std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

bool IsPriceKey(ItemID id) {
    return id == ItemID::Gold || id == ItemID::Evolve || id == ItemID::PlayingLevel || id == ItemID::Ads;
}

ItemValue ReadPrice(ContentRecord& in) {
    const ItemValue price{in.Item("item"), in.Int("value")};
    // A hero screen adds each price to its key; an unknown key has nowhere to go.
    if (!IsPriceKey(price.item))
        in.Fail("item", "must be Gold, Evolve, PlayingLevel or Ads, not " + ToString(price.item));
    return price;
}

AttributeModify ReadModifier(ContentRecord& in) {
    return {in.Item("attribute"), in.Enum("modifyType", kModifyTypeNames), in.Float("value")};
}

UpgradeRequireData ReadUpgradeStep(ContentRecord& in) {
    UpgradeRequireData step;
    step.type = in.Enum("type", kUpgradeTypeNames);
    step.requires_ = ReadEach<ItemValue>(in, "requires", false, ReadPrice);
    step.attributeModifys = ReadEach<AttributeModify>(in, "attributeModifys", false, ReadModifier);
    return step;
}

UpgradeData ReadUpgradeRow(ContentRecord& in) {
    UpgradeData row;
    row.level = in.Int("level");
    row.requires_ = ReadEach<UpgradeRequireData>(in, "requires", false, ReadUpgradeStep);
    return row;
}

CharacterData ReadCharacter(ContentRecord& in) {
    CharacterData data;
    data.id = in.Item("id");
    in.SetEntry(in.Entry() + " " + ToString(data.id));
    data.bulletID = in.Item("bulletID");
    data.ultimateBullet = in.Item("ultimateBullet");
    data.bulletDestroy = in.Item("bulletDestroy");
    data.tu_skill_fx = in.Item("tu_skill_fx");
    data.attackTask = in.Enum("attackTask", kAttackTaskIDNames, AttackTaskID::CharacterAttackTask);
    data.characterName = in.String("characterName", "");
    data.description = in.String("description", "");
    data.star = in.Int("star");
    data.baseHP = in.Int("baseHP");
    if (data.baseHP < 1) in.Fail("baseHP", "must be at least 1, not " + std::to_string(data.baseHP));
    data.maxHp = in.Int("maxHp", data.baseHP);
    data.hp = Observable<std::int32_t>(data.baseHP);
    data.moveSpeed = Observable<float>(in.Float("moveSpeed"));
    // A unit that cannot walk never reaches a melee opponent: its battle would never end.
    if (!(data.moveSpeed.Value() > 0))
        in.Fail("moveSpeed", "must be above 0, not " + FloatText(data.moveSpeed.Value()));
    data.rateUpgradeHP = in.Int("rateUpgradeHP");
    data.baseAtk = in.Int("baseAtk");
    if (data.baseAtk < 0) in.Fail("baseAtk", "must not be negative: " + std::to_string(data.baseAtk));
    data.rateUpgradeAtk = in.Float("rateUpgradeAtk");
    data.enemyLvUpPerLevel = in.Int("enemyLvUpPerLevel");
    data.spineData = ReadSpineData(in, "spineData");
    data.uiSpineData = ReadSpineData(in, "uiSpineData");
    data.animInfos = ReadEach<AnimInfo>(in, "animInfos", false, ReadAnimInfo);
    data.soLanEvovle = in.Int("soLanEvovle");
    if (data.soLanEvovle > CharacterData::kMaxSoLanEvovle)
        in.Fail("soLanEvovle", "must be at most " + std::to_string(CharacterData::kMaxSoLanEvovle) +
                                   ", not " + std::to_string(data.soLanEvovle));
    data.level_unlock_require = in.Int("level_unlock_require");
    data.videoUnlock = in.Int("videoUnlock");
    data.baseGoldLevelUp = in.Int("baseGoldLevelUp");
    data.addGoldLevelup = in.Int("addGoldLevelup");
    data.upgradeDatas = ReadEach<UpgradeData>(in, "upgradeDatas", true, ReadUpgradeRow);
    return data;
}

// Get() searches a tier's own list only, so a tier filed in the other list could never be found.
std::vector<CharacterData> ReadList(ContentRecord& file, std::string_view field, bool (*isKind)(ItemID),
                                    std::string_view kind, std::set<ItemID>& seen) {
    std::vector<CharacterData> list = ReadEach<CharacterData>(file, field, true, [&](ContentRecord& in) {
        CharacterData data = ReadCharacter(in);
        if (!isKind(data.id)) in.Fail("id", "is not a " + std::string(kind) + " tier");
        if (!seen.insert(data.id).second) in.Fail("id", "is listed twice");
        return data;
    });
    for (std::size_t i = 0; i < list.size(); ++i) list[i].FillDerived(static_cast<std::int32_t>(i));
    return list;
}

const CharacterData* Find(const std::vector<CharacterData>& list, ItemID id) {
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const CharacterData& d) { return d.id == id; });
    return it != list.end() ? &*it : nullptr;
}

}  // namespace

const CharacterDataManager& CharacterDataManager::Instance() {
    return SharedContent<CharacterDataManager>::Get().registry;
}
const std::string& CharacterDataManager::LoadError() {
    return SharedContent<CharacterDataManager>::Get().error;
}

CharacterDataManager CharacterDataManager::Load(std::string_view resource) {
    return FromJson(engine::Assets::ReadJson(resource), engine::Assets::Resolve(resource).string());
}

CharacterDataManager CharacterDataManager::FromJson(const nlohmann::json& json, const std::string& file) {
    const ContentReader reader(file);
    ContentRecord in(reader, json, "");
    std::set<ItemID> seen;
    CharacterDataManager manager;
    manager.meelesMergerOrder = ReadList(in, "meelesMergerOrder", &ItemType::IsMeele, "melee", seen);
    manager.rangesMergerOrder = ReadList(in, "rangesMergerOrder", &ItemType::IsRange, "ranged", seen);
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
