// Skill progress: the strength and price formulas of the table in 32-bit float, the level bounds,
// the upgrade and unlock flows of the card screen, and NextSkill's wrap.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "core/GameEvent.h"
#include "profile/SkillTable.h"

namespace {
using SkillProgress = ProfileFixture;

UserSkill At(ItemID id, std::int32_t level) {
    UserSkill skill(id);
    skill.currentLevel = level;
    return skill;
}
}  // namespace

TEST(UserSkill, FormulasOfTheTable) {
    const struct {
        ItemID id;
        std::int32_t level, dmg, power, upgradePower, goldInc;
    } cases[] = {
        {ItemID::CAB, 1, 25, 100, 5, 200},       {ItemID::CAB, 21, 50, 200, 5, 200},
        {ItemID::ICE, 1, 0, 500, 25, 400},       {ItemID::ICE, 3, 10, 550, 25, 400},
        {ItemID::BALL, 100, 892, 5950, 50, 600}, {ItemID::GUN, 2, 210, 2100, 100, 800},
        {ItemID::Skill_None, 7, 0, 0, 0, 0},     {ItemID::GUN_Skill, 3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const UserSkill skill = At(c.id, c.level);
        EXPECT_EQ(skill.GetSkillDmg(), c.dmg) << c.id << " level " << c.level;
        EXPECT_EQ(skill.GetSkillPower(), c.power) << c.id << " level " << c.level;
        EXPECT_EQ(skill.GetUpgradePower(), c.upgradePower) << c.id;
        EXPECT_EQ(skill.GetGoldInc(), c.goldInc) << c.id;
    }
    EXPECT_EQ(UserSkill(ItemID::BALL).GoldUpgrade(), 3000);
    EXPECT_EQ(UserSkill(ItemID::BALL).AdsToUnlock(), 2);
    EXPECT_EQ(UserSkill(ItemID::BALL).LevelToUnlock(), 15);
    EXPECT_EQ(UserSkill(ItemID::GUN_Skill).GoldUpgrade(), 0) << "no row, no price";
}

TEST_F(SkillProgress, LevelsStayWithinTheirBounds) {
    User& user = Started();
    UserSkill& skill = *user.GetSkill(ItemID::CAB);
    const std::pair<std::int32_t, std::int32_t> cases[] = {{105, 100}, {-3, 0}, {50, 50}, {100, 100}};
    for (auto [written, stored] : cases) {
        skill.SetCurrentLevel(written);
        EXPECT_EQ(skill.CurrentLevel(), stored) << written;
        EXPECT_EQ(Stored().skills[1].currentLevel, stored) << written;
    }
    skill.SetCurrentLevel(95);
    skill.SetCurrentLevel(skill.CurrentLevel() + 10);  // a video upgrade
    EXPECT_EQ(skill.CurrentLevel(), 100);
    user.UpgradeSkill(ItemID::CAB);
    EXPECT_EQ(skill.CurrentLevel(), 100);
}

TEST_F(SkillProgress, GoldUpgradesRaiseThePriceByAFifthOfTheBase) {
    User& user = Started();
    UserSkill& cab = *user.GetSkill(ItemID::CAB);
    std::vector<std::int32_t> prices;
    for (int i = 0; i < 3; ++i) {
        prices.push_back(cab.GoldUpgrade());
        const std::uint64_t saves = user.SavesWritten();
        user.UpgradeSkillForGold(ItemID::CAB);
        EXPECT_EQ(user.SavesWritten(), saves + 1) << "the level and the next price together";
    }
    EXPECT_EQ(prices, (std::vector<std::int32_t>{1000, 1200, 1400}));
    EXPECT_EQ(cab.CurrentLevel(), 4);
    EXPECT_EQ(Stored().skills[1].goldUpgrade, 1600);
}

TEST_F(SkillProgress, UnlockingSelectsTheSkill) {
    User& user = Started();
    std::vector<ItemID> selected;
    GameEvent::OnchangeUsingSkill.Add([&](ItemID id) { selected.push_back(id); });
    UserSkill& ice = *user.GetSkill(ItemID::ICE);
    ice.SetAdsWatched(ice.AdsWatched() + 1);
    EXPECT_EQ(Stored().skills[2].adsWatched, 1);
    user.UnlockSkill(ItemID::ICE);
    EXPECT_TRUE(ice.Unlocked());
    EXPECT_EQ(user.UsingSkill(), ItemID::ICE);
    EXPECT_EQ(selected, std::vector<ItemID>{ItemID::ICE});
    EXPECT_TRUE(Stored().skills[2].unlocked);

    // Skill_None only ever becomes owned and never takes the selection.
    user.GetSkill(ItemID::Skill_None)->SetUnlocked(false);
    EXPECT_TRUE(user.GetSkill(ItemID::Skill_None)->Unlocked());
    EXPECT_EQ(user.UsingSkill(), ItemID::ICE);
    EXPECT_TRUE(Stored().skills[0].unlocked);

    user.OneTimeUnlockSkill(ItemID::CAB);
    EXPECT_TRUE(Stored().skills[1].oneTimeUnlock);
}

TEST_F(SkillProgress, NextSkillWrapsAtTheTableSize) {
    User& user = Started();
    const std::pair<std::int32_t, std::int32_t> cases[] = {{3, 3}, {0, 3}, {-1, 3}, {4, 4},
                                                           {5, 0}, {2, 2}, {9, 0}};
    for (auto [written, stored] : cases) {
        user.SetNextSkill(written);
        EXPECT_EQ(user.NextSkill(), stored) << written;
    }
    EXPECT_EQ(Stored().nextSkill, 1) << "not saved on its own";
}

TEST_F(SkillProgress, AStoredSkillWithoutPriceLoadsWithTheBasePrice) {
    UserData d;
    d.Init();
    d.skills[4].goldUpgrade = 0;  // GUN
    d.skills[4].currentLevel = 0;
    d.skills[3].currentLevel = 60;
    Store(d);
    User& user = Started();
    EXPECT_EQ(user.GetSkill(ItemID::GUN)->GoldUpgrade(), 4000);
    EXPECT_EQ(user.GetSkill(ItemID::GUN)->CurrentLevel(), 1);
    EXPECT_EQ(user.GetSkill(ItemID::BALL)->CurrentLevel(), 60);
}
