#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BattleFixture.h"
#include "battle/OpeningSkills.h"
#include "engine/core/Random.h"

namespace {
struct TargetCase {
    std::vector<int2> enemies;
    std::optional<size_t> expected;  // none: a random enemy, or nothing for no enemies
    const char* what;
};

// A random choice must be able to land on every enemy.
void ExpectRandomOverAll(std::optional<size_t> (*choose)(const std::vector<int2>&),
                         const std::vector<int2>& enemies) {
    std::set<size_t> seen;
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::Seed(static_cast<std::uint32_t>(seed));
        const std::optional<size_t> index = choose(enemies);
        ASSERT_TRUE(index.has_value());
        ASSERT_LT(*index, enemies.size());
        seen.insert(*index);
    }
    EXPECT_EQ(seen.size(), enemies.size());
}
}  // namespace

TEST(OpeningSkills, CabAimsAtTheSmallestColumnOfARowHoldingTwoEnemies) {
    const TargetCase cases[] = {
        {{{0, 3}, {2, 3}, {1, 5}}, 0, "the design's case: row 3, column 0"},
        {{{2, 3}, {1, 5}, {0, 3}}, 2, "order does not matter for the column"},
        {{{4, 5}, {1, 4}, {3, 4}, {0, 3}}, 1, "a lone enemy with a smaller column is not aimed at"},
        {{{1, 3}, {1, 4}, {2, 3}, {2, 4}}, 0, "a tie on the column goes to the first in order"},
        {{{2, 4}, {1, 4}, {1, 3}, {2, 3}}, 1, "a tie on the column goes to the first in order"},
        {{}, std::nullopt, "no enemies, no target"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningSkills::CabTargetIndex(c.enemies), c.expected) << c.what;
    ExpectRandomOverAll(&OpeningSkills::CabTargetIndex, {{0, 3}, {1, 4}, {2, 5}});
    ExpectRandomOverAll(&OpeningSkills::CabTargetIndex, {{3, 4}});
}

TEST(OpeningSkills, GunAimsAtTheFrontOfAColumnHoldingTwoEnemies) {
    const TargetCase cases[] = {
        {{{0, 5}, {2, 3}, {0, 4}}, 2, "column 0, its front row 4"},
        {{{1, 4}, {3, 4}, {1, 5}, {3, 3}}, 3, "the smallest row over all shared columns"},
        {{{1, 3}, {4, 3}, {1, 5}, {4, 4}}, 0, "a tie on the row goes to the first in order"},
        {{{2, 3}, {0, 5}, {0, 4}, {2, 5}}, 0, "a lone front enemy elsewhere does not win"},
        {{}, std::nullopt, "no enemies, no target"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningSkills::GunTargetIndex(c.enemies), c.expected) << c.what;
    // The design's case: no column is shared by (0,3), (2,3) and (1,5).
    ExpectRandomOverAll(&OpeningSkills::GunTargetIndex, {{0, 3}, {2, 3}, {1, 5}});
}

TEST(OpeningSkills, BallComesFromOneSideAtARandomHeight) {
    bool fromLeft = false, fromRight = false;
    for (int seed = 0; seed < 100; ++seed) {
        engine::Random::Seed(static_cast<std::uint32_t>(seed));
        const OpeningSkills::BallShot shot = OpeningSkills::BallTarget();
        EXPECT_FLOAT_EQ(shot.start.y, -10.f);
        EXPECT_GE(shot.aim.y, 3.4f);
        EXPECT_LE(shot.aim.y, 6.f);
        if (shot.start.x == 6.f) {
            fromRight = true;
            EXPECT_FLOAT_EQ(shot.aim.x, -1.f);
        } else {
            fromLeft = true;
            EXPECT_FLOAT_EQ(shot.start.x, 0.f);
            EXPECT_FLOAT_EQ(shot.aim.x, 7.8f);
        }
    }
    EXPECT_TRUE(fromLeft && fromRight);
}

TEST(OpeningSkills, IceStunsHalfOfTheFrozenDistinctUnits) {
    const std::pair<size_t, size_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 2}, {6, 3}, {15, 7}};
    for (auto [n, stunned] : cases)
        for (int seed = 0; seed < 20; ++seed) {
            engine::Random::Seed(static_cast<std::uint32_t>(seed));
            const std::vector<size_t> chosen = OpeningSkills::IceStunIndices(n);
            EXPECT_EQ(chosen.size(), stunned) << n;
            EXPECT_EQ(std::set<size_t>(chosen.begin(), chosen.end()).size(), chosen.size()) << n;
            EXPECT_TRUE(std::ranges::all_of(chosen, [count = n](size_t i) { return i < count; })) << n;
        }
}

namespace {
void Unlock(ItemID skill, bool unlocked = true) { User::Instance().GetSkill(skill)->unlocked = unlocked; }
}  // namespace

TEST_F(BattleFixture, UnlockedOpeningSkillsAreAimedInOrderBeforeTheUnitsStart) {
    Load();
    for (ItemID skill : {ItemID::CAB, ItemID::GUN, ItemID::BALL}) Unlock(skill);
    std::vector<MainCharacter*> enemies = OpeningSkills::LivingEnemies();
    ASSERT_FALSE(enemies.empty());
    size_t castsAtStart = 99;
    GameEvent::OnStartGame.Add([&] { castsAtStart = screen->skillCasts.size(); });
    screen->OnStart();
    ASSERT_EQ(screen->skillCasts.size(), 3u);
    EXPECT_EQ(castsAtStart, 3u) << "the skills exist before OnStartGame";
    const SkillCast& cab = screen->skillCasts[0];
    const SkillCast& gun = screen->skillCasts[1];
    const SkillCast& ball = screen->skillCasts[2];
    EXPECT_EQ(cab.skill, ItemID::CAB);
    ASSERT_NE(cab.target.get(), nullptr);
    EXPECT_FLOAT_EQ(cab.emitAt.x, -3.f);
    EXPECT_FLOAT_EQ(cab.emitAt.y, cab.target.get()->transform().position().y);
    EXPECT_EQ(cab.dmg, User::Instance().GetSkill(ItemID::CAB)->GetSkillDmg());
    EXPECT_EQ(gun.skill, ItemID::GUN);
    ASSERT_NE(gun.target.get(), nullptr);
    EXPECT_FLOAT_EQ(gun.emitAt.y, -4.5f);
    EXPECT_FLOAT_EQ(gun.aim.x, gun.target.get()->BellyPosition().x);
    EXPECT_EQ(ball.skill, ItemID::BALL);
    EXPECT_EQ(ball.target.get(), nullptr);
    EXPECT_FLOAT_EQ(ball.emitAt.y, -10.f);
}

TEST_F(BattleFixture, LockedOrSwitchedOffSkillsAreNotCastButTheBattleStarts) {
    const struct { bool showSkill, unlocked; } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Load();
        for (ItemID skill : {ItemID::CAB, ItemID::GUN, ItemID::ICE, ItemID::BALL}) Unlock(skill, c.unlocked);
        GameScene::show_skill = c.showSkill;
        int started = 0;
        GameEvent::OnStartGame.Add([&] { ++started; });
        screen->OnStart();
        Run(2);
        GameScene::show_skill = true;
        EXPECT_TRUE(screen->skillCasts.empty()) << c.showSkill;
        EXPECT_EQ(started, 1) << c.showSkill;
    }
}

TEST_F(BattleFixture, IceHitsEveryEnemyAfterOneAndAQuarterSecondsAndStunsHalf) {
    Load();
    Unlock(ItemID::ICE);
    User::Instance().GetSkill(ItemID::ICE)->currentLevel = 20;  // a level with damage to see
    const std::vector<MainCharacter*> enemies = OpeningSkills::LivingEnemies();
    ASSERT_FALSE(enemies.empty());
    const int dmg = User::Instance().GetSkill(ItemID::ICE)->GetSkillDmg();
    ASSERT_GT(dmg, 0);
    screen->OnStart();
    Run(1.2f);
    std::vector<int> justBefore;
    for (MainCharacter* unit : enemies) justBefore.push_back(unit->hp());
    Run(0.1f);
    ASSERT_EQ(screen->skillCasts.size(), 1u);
    EXPECT_EQ(screen->skillCasts[0].skill, ItemID::ICE);
    for (size_t i = 0; i < enemies.size(); ++i)
        EXPECT_LE(enemies[i]->hp(), std::max(0, justBefore[i] - dmg))
            << "the fight itself may hurt too, " << i;
}
