#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/BoardGeometry.h"
#include "battle/OpeningSkills.h"
#include "engine/core/Random.h"
#include "support/BattleFixture.h"
#include "units/BattleContext.h"
#include "units/SKill_Ice_Hit.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/Skill_BALL.h"
#include "units/Skill_ICE.h"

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
        {{{0, 3}, {2, 3}, {1, 5}}, 0, "row 3 shared: its column 0 wins"},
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
    // No column is shared by (0,3), (2,3) and (1,5).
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

TEST(OpeningSkills, BoardUnitsLandOnTheSlotCentresOfThisBoard) {
    for (int column = 0; column < BoardGeometry::kColumns; ++column)
        for (int row = 0; row < BoardGeometry::kRows; ++row) {
            const engine::Vec3 at =
                OpeningSkills::World({column * BoardGeometry::kSlotSize, row * BoardGeometry::kSlotSize, 0});
            const engine::Vec2 slot = BoardGeometry::SlotCenter(column, row);
            EXPECT_NEAR(at.x, slot.x, 1e-4f) << column << "," << row;
            EXPECT_NEAR(at.y, slot.y, 1e-4f) << column << "," << row;
        }
    // Beyond the board a board unit is a world unit.
    const engine::Vec3 below = OpeningSkills::World({0, -10, 0});
    EXPECT_NEAR(below.y, BoardGeometry::SlotCenter(0, 0).y - 10, 1e-4f);
    const engine::Vec3 above = OpeningSkills::World({0, 5 * BoardGeometry::kSlotSize + 2, 0});
    EXPECT_NEAR(above.y, BoardGeometry::SlotCenter(0, 5).y + 2, 1e-4f);

    const struct {
        engine::Rect view;
        const char* what;
    } views[] = {{{-4.5f, -8, 9, 16}, "a phone"}, {{-6.75f, -9, 13.5f, 18}, "a tablet"}};
    for (const auto& v : views) {
        const float enter = OpeningSkills::EnterX(OpeningSkills::kEmitX, v.view);
        EXPECT_LE(enter, OpeningSkills::World({OpeningSkills::kEmitX, 0, 0}).x) << v.what;
        EXPECT_LE(enter, v.view.x - OpeningSkills::kOffView) << v.what << ": out of sight";
        EXPECT_GE(OpeningSkills::LeaveX(OpeningSkills::kExitX, v.view),
                  v.view.x + v.view.w + OpeningSkills::kOffView)
            << v.what;
        EXPECT_GE(OpeningSkills::GunRoadY(v.view), v.view.y) << v.what << ": the gun drives in sight";
    }
}

namespace {
template <class T>
std::vector<T*> LiveItems() {
    return Vestrel::GameCore::ILiveContent::GetAll<T>();
}
}  // namespace

TEST_F(BattleFixture, UnlockedOpeningSkillsAreCastInOrderBeforeTheUnitsStart) {
    Load();
    for (ItemID skill : {ItemID::CAB, ItemID::GUN, ItemID::BALL}) Unlock(skill);
    std::vector<MainCharacter*> enemies = OpeningSkills::LivingEnemies();
    ASSERT_FALSE(enemies.empty());
    size_t castsAtStart = 99, itemsAtStart = 0;
    GameEvent::OnStartGame.Add([&] {
        castsAtStart = screen->skillCasts.size();
        itemsAtStart =
            LiveItems<SkillCAB>().size() + LiveItems<SkillGUN>().size() + LiveItems<Skill_BALL>().size();
    });
    screen->OnStart();
    ASSERT_EQ(screen->skillCasts.size(), 3u);
    EXPECT_EQ(castsAtStart, 3u) << "the skills exist before OnStartGame";
    EXPECT_EQ(itemsAtStart, 3u);
    const engine::Rect view = screen->BattleView();
    const SkillCast& cab = screen->skillCasts[0];
    const SkillCast& gun = screen->skillCasts[1];
    const SkillCast& ball = screen->skillCasts[2];
    EXPECT_EQ(cab.skill, ItemID::CAB);
    ASSERT_NE(cab.target.get(), nullptr);
    EXPECT_LT(cab.emitAt.x, view.x) << "the truck comes from out of sight";
    EXPECT_FLOAT_EQ(cab.emitAt.y, cab.target.get()->transform().position().y);
    EXPECT_EQ(cab.dmg, User::Instance().GetSkill(ItemID::CAB)->GetSkillDmg());
    ASSERT_EQ(LiveItems<SkillCAB>().size(), 1u);
    EXPECT_EQ(LiveItems<SkillCAB>()[0]->dmg, cab.dmg);
    EXPECT_EQ(gun.skill, ItemID::GUN);
    ASSERT_NE(gun.target.get(), nullptr);
    EXPECT_FLOAT_EQ(gun.aim.x, gun.target.get()->BellyPosition().x);
    EXPECT_GT(gun.emitAt.y, view.y) << "the gun drives along the bottom of the screen";
    EXPECT_LT(gun.emitAt.y, BoardGeometry::SlotCenter(0, 0).y);
    EXPECT_EQ(ball.skill, ItemID::BALL);
    EXPECT_EQ(ball.target.get(), nullptr);
    EXPECT_LT(ball.emitAt.y, view.y) << "the ball rolls in from below";
}

TEST_F(BattleFixture, TheSkillCastLastSetsTheUnitsOpeningPause) {
    const struct {
        std::vector<ItemID> unlocked;
        float pause;
        bool waitsForASkill;  // false: the units wait a second longer
    } cases[] = {{{}, 1, false},
                 {{ItemID::ICE}, 1, false},
                 {{ItemID::CAB}, 1, true},
                 {{ItemID::GUN}, 1, true},
                 {{ItemID::BALL}, 3, true},
                 {{ItemID::CAB, ItemID::GUN, ItemID::BALL}, 3, true}};
    for (const auto& c : cases) {
        Load();
        for (ItemID skill : {ItemID::CAB, ItemID::GUN, ItemID::ICE, ItemID::BALL}) Unlock(skill, false);
        for (ItemID skill : c.unlocked) Unlock(skill);
        screen->OnStart();
        EXPECT_FLOAT_EQ(BattleContext::waitDuration, c.pause) << c.unlocked.size();
        EXPECT_EQ(BattleContext::HasUnlockedSkill(), c.waitsForASkill) << c.unlocked.size();
    }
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
        EXPECT_TRUE(screen->skillCasts.empty()) << c.showSkill;
        EXPECT_EQ(started, 1) << c.showSkill;
    }
}

TEST_F(BattleFixture, IceHitsEveryEnemyAfterOneAndAQuarterSecondsAndStunsHalf) {
    Load(20);                                                   // six enemies
    User::Instance().UnlockSkill(ItemID::ICE);                  // also selects it: the units wait for it
    User::Instance().GetSkill(ItemID::ICE)->currentLevel = 20;  // a level with damage to see
    const std::vector<MainCharacter*> enemies = OpeningSkills::LivingEnemies();
    ASSERT_EQ(enemies.size(), 6u);
    const int dmg = User::Instance().GetSkill(ItemID::ICE)->GetSkillDmg();
    ASSERT_GT(dmg, 0);
    std::vector<int> before;
    for (MainCharacter* unit : enemies) before.push_back(unit->hp());
    screen->OnStart();
    Run(1.0f);
    EXPECT_EQ(LiveItems<SKill_Ice_Hit>().size(), 1u) << "the frost strike shows a second into the battle";
    Run(0.2f);
    for (size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->hp(), before[i]) << i;
    Run(0.1f);
    ASSERT_EQ(screen->skillCasts.size(), 1u);
    EXPECT_EQ(screen->skillCasts[0].skill, ItemID::ICE);
    // Nobody fights yet: with ICE alone the units wait two seconds.
    for (size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->hp(), before[i] - dmg) << i;
    Run(0.5f);
    EXPECT_TRUE(LiveItems<Skill_ICE>().empty());
    Run(0.1f);
    std::set<MainCharacter*> frozen;
    for (Skill_ICE* block : LiveItems<Skill_ICE>()) frozen.insert(block->root.get());
    EXPECT_EQ(LiveItems<Skill_ICE>().size(), 3u);
    EXPECT_EQ(frozen.size(), 3u) << "three distinct enemies of six";
    EXPECT_FALSE(frozen.contains(nullptr));
}
