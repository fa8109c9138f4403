#include <gtest/gtest.h>

#include "data/CharacterData.h"
#include "engine/core/Log.h"

namespace {

AnimData Variant(const char* name, bool skin0, bool skin1, bool skin2) {
    AnimData data;
    data.name = name;
    data.skin0 = skin0;
    data.skin1 = skin1;
    data.skin2 = skin2;
    data.dmg = 999;  // authored damage never reaches a copy
    return data;
}

// One attack with a variant per skin (plus one shared by all), each variant carrying an effect
// per skin, on a configuration authored at star 1.
CharacterData Configuration() {
    CharacterData data;
    data.id = ItemID::Danh_Xa_4;
    data.star = 1;
    data.baseHP = 480;
    data.baseAtk = 120;
    AnimInfo attack;
    attack.id = AnimID::Attack;
    for (AnimData variant : {Variant("s0", true, false, false), Variant("s1", false, true, false),
                             Variant("s2", false, false, true), Variant("all", true, true, true)}) {
        variant.id = AnimID::Idle;  // mis-tagged on purpose: the copy tags by its record
        AnimEffect only0, only1;
        only0.skin1 = only0.skin2 = false;
        only0.bone = "e0";
        only1.skin0 = only1.skin2 = false;
        only1.bone = "e1";
        variant.effects = {only0, only1};
        attack.animDatas.push_back(variant);
    }
    data.animInfos.push_back(attack);
    return data;
}

std::vector<std::string> Names(const CharacterData& data) {
    std::vector<std::string> names;
    for (const AnimData& variant : data.animInfos.at(0).animDatas) names.push_back(variant.name);
    return names;
}

}  // namespace

TEST(CharacterData, CreateInstanceKeepsTheSkinTheStarSelects) {
    const CharacterData asset = Configuration();
    const std::pair<int, std::vector<std::string>> cases[] = {
        {1, {"s0", "all"}},                                  // same star as authored: skin0
        {2, {"s1", "all"}},                                  // one above: skin1
        {3, {"s2", "all"}},                                  // two or more above: skin2
        {7, {"s2", "all"}}, {0, {"s0", "s1", "s2", "all"}},  // below the authored star: everything
    };
    for (const auto& [star, kept] : cases) {
        const CharacterData copy = asset.CreateInstance(CharacterSide::Player, star);
        EXPECT_EQ(copy.star, star);
        EXPECT_EQ(Names(copy), kept) << "star " << star;
    }
    // Within a kept variant only the effects of the same skin stay.
    const CharacterData oneUp = asset.CreateInstance(CharacterSide::Enemy, 2);
    for (const AnimData& variant : oneUp.animInfos[0].animDatas) {
        ASSERT_EQ(variant.effects.size(), 1u) << variant.name;
        EXPECT_EQ(variant.effects[0].bone, "e1");
    }
    EXPECT_EQ(asset.CreateInstance(CharacterSide::Enemy, 0).animInfos[0].animDatas[0].effects.size(), 2u);
}

TEST(CharacterData, CreateInstanceUsesBaseStatsAndOwnsItsCopy) {
    CharacterData asset = Configuration();
    asset.moveSpeed = Observable<float>(2.5f);
    int assetNotices = 0;
    asset.hp.AddListener([&assetNotices](const int&) { ++assetNotices; });

    CharacterData copy = asset.CreateInstance(CharacterSide::Player, 2);
    EXPECT_EQ(copy.hp.Value(), 480);
    for (const AnimData& variant : copy.animInfos[0].animDatas) {
        EXPECT_EQ(variant.dmg, 120) << variant.name;
        EXPECT_EQ(variant.id, AnimID::Attack) << variant.name;
    }
    EXPECT_EQ(copy.hp.ListenerCount(), 0u);  // the asset's listeners stay with the asset

    int copyNotices = 0;
    copy.hp.AddListener([&copyNotices](const int& value) { copyNotices += value < 1; });
    copy.hp = copy.hp.Value() - 500;
    copy.moveSpeed = 0.0f;
    copy.animInfos[0].animDatas[0].dmg = 1;
    EXPECT_EQ(copyNotices, 1);
    EXPECT_EQ(assetNotices, 0);
    EXPECT_EQ(asset.hp.Value(), 0);  // never written
    EXPECT_EQ(asset.moveSpeed.Value(), 2.5f);
    EXPECT_EQ(asset.animInfos[0].animDatas[0].dmg, 999);
}

TEST(CharacterData, AnimationLookupsWithoutAnimations) {
    CharacterData data;
    data.id = ItemID::Danh_Gan_3;
    data.characterName = "盾卫";
    data.baseAtk = 40;
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    EXPECT_EQ(data.GetAnimInfo(AnimID::Victory), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Miss anim Victory in 盾卫"));
    // The hero screens still show a damage figure before the art arrives.
    EXPECT_EQ(data.GetTotalDmgLevel(), 40);
    engine::Log::SetCapture(false);

    data.animInfos = Configuration().animInfos;
    data.animInfos[0].animDatas[0].dmg = 77;
    ASSERT_NE(data.GetAnimInfo(AnimID::Attack), nullptr);
    EXPECT_EQ(data.GetTotalDmgLevel(), 77);
    EXPECT_EQ(data.GetBoneData(BoneID::Bung), nullptr);
}

TEST(CharacterData, GeneratedUpgradeTable) {
    const UpgradeRequireData level{UpgradeType::Level, {}, {{ItemID::HP, ModifyType::Percent, 0.1f}}};
    const UpgradeRequireData evolve{
        UpgradeType::Evolve, {{ItemID::Ads, 1}}, {{ItemID::Damage, ModifyType::Percent, 0.1f}}};
    const std::pair<int, std::vector<UpgradeData>> cases[] = {
        {-2, {}},
        {-1, {}},
        {0, {{5, {level}}}},
        {1, {{5, {level, evolve}}, {10, {level}}}},
        {2, {{5, {level, evolve}}, {10, {level, evolve}}, {15, {level}}}},
    };
    for (const auto& [evolutions, rows] : cases) {
        CharacterData data;
        data.soLanEvovle = evolutions;
        data.upgradeDatas = {{99, {}}};  // replaced entirely
        data.GenerateUpgradeDatas();
        EXPECT_EQ(data.upgradeDatas, rows) << "soLanEvovle " << evolutions;
    }
}

TEST(CharacterData, UpgradeRequireFollowsTheGoldFormulaAndTheRow) {
    CharacterData data;
    data.id = ItemID::Danh_Gan_1;
    data.baseGoldLevelUp = 1000;
    data.addGoldLevelup = 200;
    data.level_unlock_require = 4;
    data.videoUnlock = 2;
    data.soLanEvovle = 1;
    data.GenerateUpgradeDatas();
    data.upgradeDatas[1].requires_[0].requires_ = {
        {ItemID::Gold, 50}, {ItemID::Evolve, 2}, {ItemID::Gold, 5}};

    struct Case {
        int level;
        UpgradeType type;
        int gold, evolve, playingLevel, ads, videos;
    };
    const Case cases[] = {
        {6, UpgradeType::Level, 2200, 0, -1, 0, 0},  // no row for level 6
        {2, UpgradeType::Level, 1400, 0, -1, 0, 0},
        {5, UpgradeType::Evolve, 0, 0, -1, 1, 0},  // no gold from the formula
        {1, UpgradeType::Unlock, 1200, 0, 4, 0, 2},
        {10, UpgradeType::Level, 3055, 2, -1, 0, 0},  // the row's prices add up, in list order
        {10, UpgradeType::Evolve, 0, 0, -1, 0, 0},    // the last row has no evolve step
        {5, UpgradeType::None, 0, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const UpgradeRequire require = data.GetUpgradeRequire(c.level, c.type);
        const std::string at = std::to_string(c.level) + " " + std::string(ToString(c.type));
        EXPECT_EQ(require.heroID, ItemID::Danh_Gan_1);
        EXPECT_EQ(require.level, c.level);
        EXPECT_EQ(require.videoUnlock, c.videos) << at;
        const std::vector<UpgradeRequire::Amount> amounts = {{ItemID::Gold, c.gold},
                                                             {ItemID::Evolve, c.evolve},
                                                             {ItemID::PlayingLevel, c.playingLevel},
                                                             {ItemID::Ads, c.ads}};
        EXPECT_EQ(require.Amounts(), amounts) << at;
    }
}

TEST(CharacterData, GoldFormulaSaturatesInsteadOfWrapping) {
    CharacterData data;
    data.baseGoldLevelUp = 2'000'000'000;
    data.addGoldLevelup = 2'000'000'000;
    EXPECT_EQ(data.GetUpgradeRequire(3, UpgradeType::Level)[ItemID::Gold], 2147483647);
}

TEST(CharacterData, GrowthFormulas) {
    CharacterData data;
    data.star = 1;
    data.baseHP = 1000;
    data.rateUpgradeHP = 10;
    data.baseAtk = 100;
    data.rateUpgradeAtk = 1.5f;
    data.enemyLvUpPerLevel = 3;
    // 1000 + (50 + 10 x 4) x 4 + 500 x 1
    EXPECT_EQ(data.HeroHP(2, 4), 1860);
    // 100 + (5 + 1.5 x 3) x 3 + 50 x 0 = 128.5, truncated
    EXPECT_EQ(data.HeroDamage(1, 3), 128);
    EXPECT_EQ(data.HeroDamage(0, 0), 50);  // below the authored star takes half a base away

    const std::pair<int, int> steps[] = {{0, 1}, {2, 1}, {3, 1}, {6, 2}, {17, 5}, {-9, 1}};
    for (auto [level, k] : steps) EXPECT_EQ(data.EnemyStrengthStep(level), k) << level;
    // k = 5: 1000 + (50 + 50) x 5 + 500 x (5 / 5 + 1)
    EXPECT_EQ(data.EnemyHP(15), 2500);
    // k = 2: 100 + (5 + 3) x 2 + 50 x 1
    EXPECT_EQ(data.EnemyDamage(6), 166);
    data.enemyLvUpPerLevel = 0;
    EXPECT_EQ(data.EnemyStrengthStep(100), 1);
}
