#pragma once
// The configuration of one unit tier: identity, projectiles and effects, base hit points and
// attack, animations, and what each step of the matching hero costs. Configurations are read-only
// at run time; a battle unit or a hero screen works on a private copy from CreateInstance, whose hit
// points and damage are the base values whatever the star.
//
// The animation records (animInfos, spineData, uiSpineData) come with the art; an empty list and
// empty skeleton descriptions are valid until then.
#include <cstdint>
#include <string>
#include <vector>

#include "data/AnimInfo.h"
#include "data/AttackTaskID.h"
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "data/Observable.h"
#include "data/SpineData.h"
#include "data/UpgradeData.h"
#include "data/UpgradeRequire.h"

class CharacterData {
public:
    // More evolutions than this cannot be reached by any hero track; the bound keeps a typo in the
    // content from generating millions of upgrade rows.
    static constexpr std::int32_t kMaxSoLanEvovle = 100;

    ItemID id = ItemID::None;
    ItemID bulletID = ItemID::None;
    ItemID ultimateBullet = ItemID::None;
    ItemID bulletDestroy = ItemID::None;  // None: one of Bullet_Destroy_fx_1/2 at random
    ItemID tu_skill_fx = ItemID::None;
    AttackTaskID attackTask = AttackTaskID::CharacterAttackTask;
    std::string characterName;
    std::int32_t star = 0;        // the star level the authored animations and skins belong to
    std::int32_t mergeOrder = 0;  // index in its kind's list, set when the registry is read
    Observable<std::int32_t> hp;
    std::int32_t maxHp = 0;
    Observable<float> moveSpeed;
    std::string description;
    std::int32_t baseHP = 0;
    std::int32_t rateUpgradeHP = 0;
    std::int32_t baseAtk = 0;
    float rateUpgradeAtk = 0.0f;
    std::int32_t enemyLvUpPerLevel = 3;
    SpineData spineData;
    SpineData uiSpineData;
    std::vector<AnimInfo> animInfos;
    std::int32_t soLanEvovle = 0;
    std::int32_t level_unlock_require = 0;
    std::int32_t videoUnlock = 0;
    std::int32_t baseGoldLevelUp = 1000;
    std::int32_t addGoldLevelup = 0;
    std::vector<UpgradeData> upgradeDatas;

    // A private copy for a unit or a hero picture. Only the animation data of the skin that the
    // star selects stays (star - configured star: 0 keeps skin0, 1 skin1, 2 or more skin2, below 0
    // everything); hp is baseHP and every animation deals baseAtk. side does not change the copy.
    CharacterData CreateInstance(CharacterSide side, std::int32_t star) const;

    // The string-table key of the name screens show in the player's language ("unit.<id>");
    // characterName where the table has none.
    static std::string NameKey(ItemID id);

    // The first animation record of that kind; a missing one is logged (MissAnimLine).
    const AnimInfo* GetAnimInfo(AnimID animID) const;
    // "Miss anim Attack in <name>": the error line of a missing kind.
    std::string MissAnimLine(AnimID animID) const;
    const BoneData* GetBoneData(BoneID boneID) const { return spineData.GetBoneData(boneID); }
    // The damage the hero screens show: the first attack variant's dmg, or baseAtk while the unit
    // has no attack animation yet (which is what every attack deals in battle anyway).
    std::int32_t GetTotalDmgLevel() const;
    std::int32_t LevelUnlockHero() const { return level_unlock_require; }

    const UpgradeData* GetUpgradeData(std::int32_t level) const;
    const UpgradeRequireData* GetUpgradeRequireData(std::int32_t level, UpgradeType type) const;
    // What the step costs: the gold formula (Level and Unlock), the unlock's level and videos, and
    // the extra price of the row of that level.
    UpgradeRequire GetUpgradeRequire(std::int32_t level, UpgradeType type) const;

    // Rebuilds upgradeDatas from soLanEvovle: one row every five levels, each with a Level step
    // (+10% HP), and every row but the last with an Evolve step (one video, +10% damage).
    void GenerateUpgradeDatas();
    // The values the registry derives when it is read: mergeOrder, an empty name filled with the
    // ItemID name, every animation variant tagged with its kind.
    void FillDerived(std::int32_t mergeIndex);
    // The whole authoring validation: FillDerived and a fresh upgrade table.
    void Validate(std::int32_t mergeIndex);

    // Growth formulas of the configuration (32-bit float arithmetic, truncated toward zero). No
    // battle unit or hero screen applies them yet; they are here so that tuning has one home.
    std::int32_t HeroHP(std::int32_t heroStar, std::int32_t level) const;
    std::int32_t HeroDamage(std::int32_t heroStar, std::int32_t level) const;
    std::int32_t EnemyStrengthStep(std::int32_t level) const;
    std::int32_t EnemyHP(std::int32_t level) const;
    std::int32_t EnemyDamage(std::int32_t level) const;
};
