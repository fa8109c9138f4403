#include "data/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "data/ContentReader.h"
#include "data/ContentRecord.h"
#include "data/ItemType.h"
#include "data/TextCheck.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/SvgRasterizer.h"

using Json = nlohmann::json;

namespace {

struct Unit {
    ItemID id;
    int x, y;
};

// One authored layout: its level and the units of its two parallel lists (as far as both reach).
struct Layout {
    std::int32_t level = 0;
    std::string entry;
    std::vector<Unit> units;
    bool listsDiffer = false;
};

std::string Quoted(std::string_view field) { return "field \"" + std::string(field) + "\""; }

std::string Join(const std::string& file, const std::string& entry, const std::string& problem) {
    return file + ": " + entry + ": " + problem;
}

}  // namespace

void ContentCheck::Error(std::string line) { errors.push_back(std::move(line)); }

std::vector<ItemID> ContentCheck::MergeOrder(const std::vector<CharacterData>& configs) {
    std::vector<const CharacterData*> sorted;
    for (const CharacterData& config : configs) sorted.push_back(&config);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CharacterData* a, const CharacterData* b) {
        return a->mergeOrder < b->mergeOrder;
    });
    std::vector<ItemID> order;
    for (const CharacterData* config : sorted) order.push_back(config->id);
    return order;
}

std::int64_t ContentCheck::GoldToBuild(std::int32_t mergeOrder) {
    const std::int64_t n = std::int64_t{1} << std::clamp(mergeOrder, 0, 30);
    return 288 * n + 64 * n * (n - 1);
}

std::vector<ItemValue> ContentCheck::GoldMerge(std::vector<ItemValue> existing,
                                               const CharacterDataManager& characters) {
    for (const auto* list : {&characters.meelesMergerOrder, &characters.rangesMergerOrder}) {
        for (const ItemID id : MergeOrder(*list)) {
            const bool present = std::any_of(existing.begin(), existing.end(),
                                             [id](const ItemValue& entry) { return entry.item == id; });
            if (present) continue;
            const std::int64_t gold = GoldToBuild(characters.Get(id)->mergeOrder);
            // Ten tiers stay far below the 32-bit range (tier 10 costs 16,891,904); a longer list
            // would wrap, so it is held at the largest amount instead.
            existing.push_back({id, static_cast<std::int32_t>(std::min<std::int64_t>(gold, INT32_MAX))});
        }
    }
    return existing;
}

Json ContentCheck::BossLevels(const Json& levelDatas) {
    Json bosses = Json::array();
    if (!levelDatas.is_array()) return bosses;
    for (const Json& entry : levelDatas) {
        const auto level = entry.find("level");
        if (level == entry.end() || !level->is_number_integer()) continue;
        if ((level->get<std::int64_t>() + 1) % 5 == 0) bosses.push_back(entry);
    }
    return bosses;
}

void ContentCheck::CheckCharacters(const CharacterDataManager& characters, const std::string& file) {
    auto each = [&](const std::vector<CharacterData>& list, const char* field) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const CharacterData& stored = list[i];
            const std::string entry =
                std::string(field) + "[" + std::to_string(i) + "] " + ToString(stored.id);
            CharacterData fresh = stored;
            fresh.GenerateUpgradeDatas();
            if (fresh.upgradeDatas != stored.upgradeDatas)
                Error(Join(file, entry,
                           Quoted("upgradeDatas") + " differs from the table soLanEvovle " +
                               std::to_string(stored.soLanEvovle) + " generates: regenerate it"));
            const engine::SkeletonData* battle = CheckSkeleton(stored.spineData, "spineData", file, entry);
            const engine::SkeletonData* portrait =
                CheckSkeleton(stored.uiSpineData, "uiSpineData", file, entry);
            // Part of the unit's set-up: a skeleton without a belly point leaves the merge line and
            // the hit effects nowhere to attach.
            if (!stored.spineData.dataAsset.empty() && !stored.GetBoneData(BoneID::Bung))
                Error(Join(file, entry,
                           Quoted("spineData.boneDatas") + " has no Bung bone: " + ToString(stored.id) +
                               " thieu bone bung"));
            if (!stored.animInfos.empty()) CheckAnimations(stored, battle, portrait, file, entry);
        }
    };
    each(characters.meelesMergerOrder, "meelesMergerOrder");
    each(characters.rangesMergerOrder, "rangesMergerOrder");
    if (characters.meelesMergerOrder.empty())
        Error(Join(file, "the file", Quoted("meelesMergerOrder") + " is empty"));
    if (characters.rangesMergerOrder.empty())
        Error(Join(file, "the file", Quoted("rangesMergerOrder") + " is empty"));
}

void ContentCheck::CheckItems(const ItemDataManager& items, const CharacterDataManager& characters,
                              const std::string& file, const engine::SoundBank* bank) {
    for (const auto* list : {&characters.meelesMergerOrder, &characters.rangesMergerOrder})
        for (const CharacterData& unit : *list) {
            const bool blast = unit.attackTask == AttackTaskID::ThorAttackTask;  // always ThorBullet
            const ItemID fired = blast ? ItemID::ThorBullet : unit.bulletID;
            if (fired == ItemID::None) continue;
            const ProjectileClass is = items.Projectile(fired).kind, needs = LaunchedBy(unit.attackTask);
            if (is != needs)
                Error(Join(file, ToString(fired),
                           "is of class " + std::string(ToString(is)) + ", but " + ToString(unit.id) +
                               " fires it with " + std::string(ToString(unit.attackTask)) +
                               ", which launches class " + std::string(ToString(needs))));
        }
    const auto pictureAndSounds = [&](const std::string& entry, const std::string& picture,
                                      const std::vector<std::string>& sounds) {
        CheckPicture(file, entry, "picture", picture);
        if (bank)
            for (const std::string& sound : sounds)
                if (!bank->Find(sound)) Error(Join(file, entry, "names a sound the bank lacks: " + sound));
    };
    for (std::size_t i = 0; i < items.projectiles.size(); ++i) {
        const ProjectileData& p = items.projectiles[i];
        const std::string entry = "projectiles[" + std::to_string(i) + "] " + ToString(p.id);
        pictureAndSounds(entry, p.picture.empty() ? "art/projectiles/" + ToString(p.id) + ".svg" : p.picture,
                         p.sounds);
    }
    for (std::size_t i = 0; i < items.effects.size(); ++i) {
        const EffectData& e = items.effects[i];
        const std::string entry = "effects[" + std::to_string(i) + "] " + ToString(e.id);
        pictureAndSounds(entry, e.picture.empty() ? "art/fx/" + ToString(e.id) + ".svg" : e.picture,
                         e.sounds);
    }
}

const engine::SkeletonData* ContentCheck::CheckSkeleton(const SpineData& spine, const std::string& field,
                                                        const std::string& file, const std::string& entry) {
    const std::string& asset = spine.dataAsset;
    const std::string where = Quoted(field + ".dataAsset");
    if (asset.empty()) {
        // A battle unit without a skeleton would fight unseen; the game leaves it out. A portrait
        // without one only leaves its screens blank.
        if (field == "spineData")
            Error(Join(file, entry, where + " is missing: the unit has no skeleton; the game leaves it out"));
        return nullptr;
    }
    if (!engine::Assets::Exists(asset)) {
        Error(Join(file, entry, where + " names a missing file: " + asset));
        return nullptr;
    }
    const engine::SkeletonData* skeleton = nullptr;
    try {
        // The same reader the game uses: whatever it refuses (a cut file, a bone whose parent is
        // missing or that is its own ancestor, a slot on no bone, an attachment no skin has) would
        // keep the unit off the board.
        skeleton = &engine::SkeletonCache::Get(asset);
    } catch (const engine::AssetError& e) {
        Error(Join(file, entry, where + " does not load: " + e.what()));
        checkedSkeletons_.insert(asset);  // reported once, here
        return nullptr;
    }
    for (std::size_t b = 0; b < spine.boneDatas.size(); ++b) {
        const std::string& name = spine.boneDatas[b].name;
        if (skeleton->FindBone(name) < 0)
            Error(Join(file, entry,
                       Quoted(field + ".boneDatas[" + std::to_string(b) + "]") + " names no bone of " +
                           asset + ": \"" + name + "\""));
    }
    // The theme picks a skin by its place in the list, so fewer than two leave nothing to pick.
    if (spine.skins.size() < 2)
        Error(Join(file, entry,
                   Quoted(field + ".skins") + " needs at least two skin names, has " +
                       std::to_string(spine.skins.size())));
    bool namesKnown = true;
    for (std::size_t k = 0; k < spine.skins.size(); ++k) {
        if (skeleton->FindSkin(spine.skins[k])) continue;
        namesKnown = false;
        Error(Join(file, entry,
                   Quoted(field + ".skins[" + std::to_string(k) + "]") + " names no skin of " + asset +
                       ": \"" + spine.skins[k] + "\""));
    }
    std::vector<std::string> skins;
    for (const engine::Skin& skin : skeleton->Skins()) skins.push_back(skin.Name());
    if (namesKnown && spine.skins != skins)
        warnings.push_back(Join(file, entry, Quoted(field + ".skins") + " is not the skin list of " + asset));
    if (checkedSkeletons_.insert(asset).second) CheckSkeletonPictures(*skeleton, asset);
    return skeleton;
}

void ContentCheck::CheckSkeletonPictures(const engine::SkeletonData& skeleton, const std::string& asset) {
    // Every skin shows a picture in every slot that has one in the setup pose: a skin that lacks
    // one (and no default skin to fall back on) leaves a limb out.
    const engine::Skin* fallback = skeleton.DefaultSkin();
    for (const engine::Skin& skin : skeleton.Skins()) {
        for (std::size_t slot = 0; slot < skeleton.Slots().size(); ++slot) {
            const engine::SlotData& data = skeleton.Slots()[slot];
            if (data.attachmentName < 0) continue;
            const int index = static_cast<int>(slot);
            if (skin.Find(index, data.attachmentName) != engine::Skin::kMissing ||
                (fallback && fallback->Find(index, data.attachmentName) != engine::Skin::kMissing))
                continue;
            Error(Join(asset, "skin \"" + skin.Name() + "\"",
                       "slot \"" + data.name + "\" has no attachment \"" +
                           skeleton.AttachmentName(data.attachmentName) + "\""));
        }
    }
    for (const engine::RegionAttachment& region : skeleton.Attachments())
        CheckPicture(asset, "attachment \"" + region.name + "\"", "path", region.picture);
}

void ContentCheck::CheckAnimations(const CharacterData& unit, const engine::SkeletonData* battle,
                                   const engine::SkeletonData* portrait, const std::string& file,
                                   const std::string& entry) {
    for (const AnimID kind : {AnimID::Idle, AnimID::Attack, AnimID::Die}) {
        const bool has = std::any_of(unit.animInfos.begin(), unit.animInfos.end(),
                                     [kind](const AnimInfo& info) { return info.id == kind; });
        if (!has) Error(Join(file, entry, Quoted("animInfos") + ": " + unit.MissAnimLine(kind)));
    }
    for (const AnimInfo& info : unit.animInfos) {
        // The idle variety shows the second idle variant between runs of the others.
        if (info.id == AnimID::Idle && info.animDatas.size() < 2)
            Error(Join(file, entry,
                       Quoted("animInfos") + " Idle needs at least two variants, has " +
                           std::to_string(info.animDatas.size())));
        // Portraits play the kinds the screens show from the same records.
        const bool onScreens = info.id == AnimID::Idle || info.id == AnimID::Victory || info.id == AnimID::UI;
        for (std::size_t v = 0; v < info.animDatas.size(); ++v) {
            const AnimData& record = info.animDatas[v];
            const std::string where = Quoted("animInfos " + std::string(ToString(info.id)) + ".animDatas[" +
                                             std::to_string(v) + "]");
            for (const engine::SkeletonData* skeleton : {battle, onScreens ? portrait : nullptr})
                if (skeleton && !skeleton->FindAnimation(record.anim))
                    Error(Join(
                        file, entry,
                        where + " names no animation of " + skeleton->Name() + ": \"" + record.anim + "\""));
            if (!battle) continue;
            for (const AnimEffect& effect : record.effects)
                if (!effect.bone.empty() && battle->FindBone(effect.bone) < 0)
                    Error(Join(file, entry,
                               where + " has an effect on no bone of " + battle->Name() + ": \"" +
                                   effect.bone + "\""));
        }
    }
}

void ContentCheck::CheckPicture(const std::string& file, const std::string& entry, const std::string& field,
                                const std::string& path) {
    if (!engine::Assets::Exists(path)) {
        Error(Join(file, entry, Quoted(field) + " names a missing picture: " + path));
        return;
    }
    if (!checkedPictures_.insert(path).second) return;
    engine::Vec2 size;
    std::string error;
    if (!engine::SvgRasterizer::IntrinsicSize(engine::Assets::ReadText(path), size, error))
        Error(Join(file, entry, Quoted(field) + " does not parse as SVG: " + path + ": " + error));
}

void ContentCheck::CheckSprites(const SpriteManager& sprites, const std::string& file, bool picturesOnDisk) {
    for (std::size_t i = 0; i < sprites.itemSprites.size(); ++i) {
        const ItemSprite& row = sprites.itemSprites[i];
        const std::string entry = "itemSprites[" + std::to_string(i) + "] " + ToString(row.ID);
        std::vector<std::pair<std::string, std::string>> pictures;
        if (!row.sprite.empty()) pictures.emplace_back("sprite", row.sprite);
        for (std::size_t k = 0; k < row.others.size(); ++k)
            pictures.emplace_back("others[" + std::to_string(k) + "]", row.others[k]);
        if (!picturesOnDisk) continue;
        for (const auto& [field, path] : pictures) CheckPicture(file, entry, field, path);
    }
    // The rows the screens look up: a missing one shows an empty picture.
    auto require = [&](ItemID id, std::size_t pictures) {
        const ItemSprite* row = sprites.Find(id);
        if (!row) {
            Error(Join(file, "the file", "no row for " + ToString(id)));
            return;
        }
        const std::size_t have = (row->sprite.empty() ? 0 : 1) + row->others.size();
        if (have < pictures)
            Error(Join(file, ToString(id),
                       "needs " + std::to_string(pictures) + " pictures, has " + std::to_string(have)));
    };
    for (const ItemID id : {ItemID::Gold, ItemID::Ads, ItemID::HP, ItemID::Damage, ItemID::CAB, ItemID::GUN,
                            ItemID::ICE, ItemID::BALL})
        require(id, 1);
    for (const ItemID id : {ItemID::Star, ItemID::HeroBg, ItemID::HeroKhung}) require(id, 5);
    // a unit's standard look, its Noel look and the enemy colourway the boss notes show
    for (const ItemID id : ItemType::meeles()) require(id, 3);
    for (const ItemID id : ItemType::ranges()) require(id, 3);
}

void ContentCheck::CheckGridCreator(const Json& registry, const CharacterDataManager& characters,
                                    const std::string& file, bool storedListsCurrent) {
    const std::vector<ItemID> melee = MergeOrder(characters.meelesMergerOrder);
    const std::vector<ItemID> ranged = MergeOrder(characters.rangesMergerOrder);
    const ContentReader reader(file);
    std::vector<Layout> normal, bonus;
    std::vector<ItemValue> storedGold;
    try {
        ContentRecord in(reader, registry, "the file");
        auto readLayouts = [&](const char* listField, const char* formationField, std::vector<Layout>& out) {
            const Json& list = in.List(listField);
            for (std::size_t i = 0; i < list.size(); ++i) {
                Layout layout;
                ContentRecord entry(reader, list[i], std::string(listField) + "[" + std::to_string(i) + "]");
                layout.level = entry.Int("level");
                layout.entry = entry.Entry() + " level " + std::to_string(layout.level);
                entry.SetEntry(layout.entry);
                if (std::string_view(listField) == "levelBonusDatas") (void)entry.Bool("isLevelBoss", false);
                const Json& formation = *[&] {
                    const Json* found = entry.Find(formationField);
                    if (!found) entry.Fail(formationField, "is missing");
                    return found;
                }();
                ContentRecord lists(reader, formation, layout.entry + ", " + formationField);
                const std::vector<ItemID> ids = lists.Items("quanIDs");
                const Json& slots = lists.List("quanSlots");
                layout.listsDiffer = ids.size() != slots.size();
                for (std::size_t k = 0; k < std::min(ids.size(), slots.size()); ++k) {
                    ContentRecord slot(reader, slots[k], lists.Nested("quanSlots", k));
                    layout.units.push_back({ids[k], slot.Int("x"), slot.Int("y")});
                }
                out.push_back(std::move(layout));
            }
        };
        readLayouts("levelDatas", "doiHinh", normal);
        readLayouts("levelBonusDatas", "levelBonusDoiHinh", bonus);
        for (const char* derived : {"newListLevelBoss", "meelesMergeOrder", "rangesMergeOrder"})
            (void)in.Find(derived);
        if (in.Find("goldMerge")) storedGold = in.ItemValues("goldMerge");
        (void)in.Int("level", 0);
        (void)in.Int("bonusLevel", 0);
    } catch (const engine::AssetError& e) {
        Error(e.what());
        return;
    }

    auto inOrder = [&](ItemID id) -> const std::vector<ItemID>* {
        if (std::find(melee.begin(), melee.end(), id) != melee.end()) return &melee;
        if (std::find(ranged.begin(), ranged.end(), id) != ranged.end()) return &ranged;
        return nullptr;
    };
    auto checkLayouts = [&](const std::vector<Layout>& layouts, const char* listField, bool isBonus) {
        const std::string sai = isBonus ? "Sai bonus level " : "Sai level ";
        const std::string saiID = isBonus ? "Sai quan ID bonus level " : "Sai quan ID level ";
        if (layouts.empty())
            Error(Join(file, "the file", Quoted(listField) + " is empty: there is no layout to spawn"));
        std::set<std::int32_t> levels;
        for (const Layout& layout : layouts) {
            if (!levels.insert(layout.level).second)
                warnings.push_back(Join(file, layout.entry, "a second layout for this level is never used"));
            // The registry's own validation lines ("Sai level 3") lead each of their errors.
            const std::string level = std::to_string(layout.level);
            // The game refuses the registry for it: levels count from 0.
            if (layout.level < 0)
                Error(Join(file, layout.entry, Quoted("level") + " must be at least 0, not " + level));
            if (layout.listsDiffer)
                Error(Join(file, layout.entry, sai + level + ": quanIDs and quanSlots differ in length"));
            std::set<std::pair<int, int>> taken;
            std::map<ItemID, int> playerCount;
            int players = 0, enemies = 0;
            for (std::size_t k = 0; k < layout.units.size(); ++k) {
                const Unit& unit = layout.units[k];
                const std::string where = Quoted("quanSlots[" + std::to_string(k) + "]") + " (" +
                                          std::to_string(unit.x) + ", " + std::to_string(unit.y) + ")";
                if (!inOrder(unit.id))
                    Error(Join(file, layout.entry,
                               saiID + level + ": " + Quoted("quanIDs[" + std::to_string(k) + "]") + " " +
                                   ToString(unit.id) + " is in neither merge order"));
                if (unit.x < 0 || unit.x >= kWidth || unit.y < 0 || unit.y >= kHeight) {
                    Error(Join(file, layout.entry, where + " is outside the 5 x 6 board"));
                    continue;
                }
                if (!taken.insert({unit.x, unit.y}).second)
                    Error(Join(file, layout.entry, where + " already holds a unit"));
                const bool playerSide = unit.y < kAreaY;
                if (playerSide) {
                    ++players;
                    ++playerCount[unit.id];
                } else {
                    ++enemies;
                }
                // An enemy placed on the player's rows would fight for the player.
                if (!isBonus && playerSide)
                    Error(Join(file, layout.entry, where + " is on the player's rows"));
            }
            if (enemies == 0)
                Error(Join(file, layout.entry, "no enemy unit: the battle would be won at once"));
            if (!isBonus) continue;
            if (players == 0)
                Error(Join(file, layout.entry, "no player unit: the merge line has nothing to chain"));
            // A chain of c equal units of merge order m yields order m + c - 1; past the last tier
            // there is no unit to make.
            for (const auto& [id, count] : playerCount) {
                const std::vector<ItemID>* order = inOrder(id);
                if (!order) continue;
                const auto index = std::find(order->begin(), order->end(), id) - order->begin();
                if (index + count > static_cast<std::ptrdiff_t>(order->size()))
                    Error(Join(file, layout.entry,
                               std::to_string(count) + " " + ToString(id) +
                                   " on the player's side merge past the last tier"));
            }
        }
    };
    checkLayouts(normal, "levelDatas", false);
    checkLayouts(bonus, "levelBonusDatas", true);

    auto names = [](const std::vector<ItemID>& ids) {
        Json out = Json::array();
        for (const ItemID id : ids) out.push_back(ToString(id));
        return out;
    };
    Json gold = Json::array();
    for (const ItemValue& entry : GoldMerge(storedGold, characters))
        gold.push_back({{"item", ToString(entry.item)}, {"value", entry.value}});
    gridCreator = registry;
    gridCreator["meelesMergeOrder"] = names(melee);
    gridCreator["rangesMergeOrder"] = names(ranged);
    gridCreator["newListLevelBoss"] = BossLevels(registry["levelDatas"]);
    gridCreator["goldMerge"] = gold;
    if (!storedListsCurrent) return;
    for (const char* derived : {"meelesMergeOrder", "rangesMergeOrder", "newListLevelBoss", "goldMerge"}) {
        const auto stored = registry.find(derived);
        if (stored == registry.end() || *stored != gridCreator[derived])
            Error(Join(file, "the file", Quoted(derived) + " is out of date: run content-check --write"));
    }
}

void ContentCheck::CheckUser(const Json& user, const std::string& file) {
    std::vector<ItemValue> items;
    try {
        const ContentReader reader(file);
        ContentRecord in(reader, user, "");
        items = in.ItemValues("defaultItems");
    } catch (const engine::AssetError& e) {
        Error(e.what());
        return;
    }
    std::set<ItemID> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string entry = "defaultItems[" + std::to_string(i) + "] " + ToString(items[i].item);
        if (!IsNamed(items[i].item))
            warnings.push_back(Join(file, entry, Quoted("item") + " is a number no ItemID is named for"));
        // A profile keeps the first default of an item.
        if (!seen.insert(items[i].item).second)
            warnings.push_back(Join(file, entry, "a second default for this item is never used"));
    }
}

ContentCheck ContentCheck::Run() {
    ContentCheck check;
    CharacterDataManager characters;
    bool haveCharacters = false;
    try {
        characters = CharacterDataManager::Load();
        haveCharacters = true;
        check.CheckCharacters(characters, engine::Assets::Resolve(CharacterDataManager::kResource).string());
    } catch (const std::exception& e) {
        check.Error(e.what());
    }
    try {
        check.CheckSprites(SpriteManager::Load(), engine::Assets::Resolve(SpriteManager::kResource).string(),
                           true);
    } catch (const std::exception& e) {
        check.Error(e.what());
    }
    try {
        std::optional<engine::SoundBank> bank;
        try {
            bank = engine::SoundBank::Load();
        } catch (const std::exception&) {
            // reported with the bank below
        }
        check.CheckItems(ItemDataManager::Load(), characters,
                         engine::Assets::Resolve(ItemDataManager::kResource).string(),
                         bank ? &*bank : nullptr);
    } catch (const std::exception& e) {
        check.Error(e.what());
    }
    {
        std::vector<std::pair<std::string, std::string>> names;
        for (const auto* list : {&characters.meelesMergerOrder, &characters.rangesMergerOrder})
            for (const CharacterData& unit : *list)
                names.emplace_back(CharacterData::NameKey(unit.id),
                                   "the name screens show for " + ToString(unit.id));
        TextCheck texts;
        texts.Run(names);
        for (std::string& error : texts.errors) check.Error(std::move(error));
    }
    const std::string gridFile = engine::Assets::Resolve(kGridCreator).string();
    if (!engine::Assets::Exists(kGridCreator)) {
        check.Error(gridFile + ": the file is missing");
    } else if (haveCharacters) {
        try {
            check.CheckGridCreator(engine::Assets::ReadJson(kGridCreator), characters, gridFile);
        } catch (const std::exception& e) {
            check.Error(e.what());
        }
    }
    const std::string userFile = engine::Assets::Resolve(kUser).string();
    if (!engine::Assets::Exists(kUser)) {
        check.Error(userFile + ": the file is missing");  // every setting would start off
    } else {
        try {
            check.CheckUser(engine::Assets::ReadJson(kUser), userFile);
        } catch (const std::exception& e) {
            check.Error(e.what());
        }
    }
    // The pictures the code names by place (board, interface, projectiles, effects, maps) rather
    // than through a table: each must at least parse.
    std::error_code ec;
    for (const auto& found :
         std::filesystem::recursive_directory_iterator(engine::Assets::Root() / "art", ec)) {
        if (found.path().extension() != ".svg") continue;
        const std::string path =
            std::filesystem::relative(found.path(), engine::Assets::Root()).generic_string();
        if (!check.checkedPictures_.insert(path).second) continue;
        engine::Vec2 size;
        std::string error;
        if (!engine::SvgRasterizer::IntrinsicSize(engine::Assets::ReadText(path), size, error))
            check.Error(engine::Assets::Resolve(path).string() +
                        ": the file: does not parse as SVG: " + error);
    }
    // The skeletons no unit configuration names (the skills' items, the tutorial's hand) are read
    // by the game all the same: each must load, and its skins must show their pictures.
    std::vector<std::string> skeletons;
    for (const auto& found : std::filesystem::directory_iterator(engine::Assets::Root() / "skeletons", ec))
        if (found.path().extension() == ".json")
            skeletons.push_back(
                std::filesystem::relative(found.path(), engine::Assets::Root()).generic_string());
    std::sort(skeletons.begin(), skeletons.end());
    for (const std::string& path : skeletons) {
        if (!check.checkedSkeletons_.insert(path).second) continue;
        std::string error;
        if (const engine::SkeletonData* skeleton = engine::SkeletonCache::TryGet(path, error))
            check.CheckSkeletonPictures(*skeleton, path);
        else
            check.Error(engine::Assets::Resolve(path).string() + ": the file: does not load: " + error);
    }
    if (!engine::Assets::Exists(engine::SoundBank::kDefaultPath)) {
        check.Error(engine::Assets::Resolve(engine::SoundBank::kDefaultPath).string() +
                    ": the file is missing");
    } else {
        try {
            (void)engine::SoundBank::Load();
        } catch (const std::exception& e) {
            check.Error(e.what());
        }
    }
    return check;
}

bool ContentCheck::Write(std::string& error) const {
    return WriteTo(engine::Assets::Resolve(kGridCreator), error);
}

bool ContentCheck::WriteTo(const std::filesystem::path& file, std::string& error) const {
    if (gridCreator.is_null()) {
        error = "the level registry could not be read; nothing written";
        return false;
    }
    const auto result = engine::AtomicFile::Write(file, gridCreator.dump(1) + "\n");
    error = result.error;
    return static_cast<bool>(result);
}
