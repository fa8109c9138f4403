// The battle skills' items on a small board: what each strikes, for how much and when.
#include <algorithm>
#include <cmath>
#include <map>

#include "UnitFixture.h"
#include "core/ContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "units/BaseCharacterController.h"
#include "units/CharacterStunTask.h"
#include "units/GUN_Bullet.h"
#include "units/GUN_Spread_Bullet.h"
#include "units/SKill_Ice_Hit.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/SkillTemplates.h"
#include "units/SkillUltimateBullet.h"
#include "units/Skill_BALL.h"
#include "units/Skill_ICE.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

namespace {
struct SkillsTest : UnitFixture {
    template <class T>
    static T* Emit(ItemID id, Vec3 at) {
        // Gives null when the item is not a T, so callers check the result before using it.
        return dynamic_cast<T*>(ContentPoolable::Emit(id, at));
    }
    // A unit that lives through every blow of these tests, standing idle (no battle started).
    static MainCharacter* Tough(float x, float y, CharacterSide side = CharacterSide::Enemy) {
        return Spawn(ItemID::Danh_Gan_10, x, y, side);
    }
    template <class T>
    static size_t Live() {
        return Vestrel::GameCore::ILiveContent::Count<T>([](T&) { return true; });
    }
};

// What each unit has lost since the map was made.
struct Losses {
    // Hit points are read when the object is built, so build it before the skill is cast. Asking
    // about a unit that was not listed throws, through `at`.
    std::map<MainCharacter*, int> start;
    explicit Losses(std::initializer_list<MainCharacter*> units) {
        for (MainCharacter* unit : units) start[unit] = unit->hp();
    }
    int operator()(MainCharacter* unit) const { return start.at(unit) - unit->hp(); }
};

// Walls round x in [-3, 3], y in [-4, 4], the bottom one open, as the battle scene builds them.
engine::GameObject& ArenaWalls() {
    auto& parent = engine::GameObject::Create("MapCollider");
    parent.tag = Skill_BALL::kWallTag;
    const struct {
        const char* name;
        Vec3 at;
        engine::Vec2 size;
        bool shut;
    } sides[] = {{"Left", {-3.5f, 0, 0}, {1, 10}, true},
                 {"Right", {3.5f, 0, 0}, {1, 10}, true},
                 {"Top", {0, 4.5f, 0}, {8, 1}, true},
                 {"Bottom", {0, -4.5f, 0}, {8, 1}, false}};
    for (const auto& side : sides) {
        auto& wall = engine::GameObject::Create(side.name, &parent);
        wall.tag = Skill_BALL::kWallTag;
        wall.layer = PhysicsLayers::Skill;
        wall.transform().localPosition = side.at;
        wall.AddComponent<engine::BoxCollider2D>().size = side.size;
        // The bottom wall exists from the start but is inactive, which leaves the way in open for
        // a ball coming from below.
        wall.SetActive(side.shut);
    }
    return parent;
}

// Looks at the direct children's own flags, so switching the parent off would not change the
// answer.
bool AllActive(const engine::GameObject& walls, bool active) {
    return std::ranges::all_of(walls.children(),
                               [active](const auto& wall) { return wall->activeSelf() == active; });
}
}  // namespace

TEST_F(SkillsTest, CabStrikesEachEnemyOfItsRowOncePerEntryThenLeaves) {
    MainCharacter* first = Tough(0, 2);
    MainCharacter* second = Tough(2, 2);
    MainCharacter* ally = Tough(1, 2, CharacterSide::Player);
    MainCharacter* otherRow = Tough(1, 4);
    const Losses lost{first, second, ally, otherRow};
    auto* cab = Emit<SkillCAB>(ItemID::CAB, {-3, 2, 0});
    ASSERT_NE(cab, nullptr);
    // Passed by reference: `SetData` writes back how long the battle's opening has to wait for
    // this skill.
    float wait = 0;
    cab->SetData(25, wait);
    EXPECT_FLOAT_EQ(wait, 1) << "the opening pause becomes its drive time";

    Run(0.9f);
    EXPECT_NEAR(cab->transform().position().x, -1.2f, 1e-3f) << "it waits at its stop, sounding its horn";
    EXPECT_EQ(lost(first), 0) << "the first unit stands beyond the stop";
    // 1.5 s after the start the cab has left its stop and passed both units of the row.
    Run(0.6f);
    EXPECT_EQ(lost(first), 25);
    EXPECT_EQ(lost(second), 25);
    EXPECT_EQ(lost(ally), 0) << "skills never hit the player's side";
    EXPECT_EQ(lost(otherRow), 0);

    // Entering its area again is a new blow.
    first->transform().SetPosition({cab->transform().position().x + 3, 2, 0});
    // 0.9 + 0.6 + 0.45 = 1.95 s so far, just short of the two seconds; the 0.1 s below goes past
    // them.
    Run(0.45f);
    EXPECT_EQ(lost(first), 50);
    EXPECT_EQ(lost(second), 25);
    EXPECT_TRUE(cab->IsLive());
    Run(0.1f);
    EXPECT_FALSE(cab->IsLive()) << "back in its pool two seconds after it started";
}

TEST_F(SkillsTest, GunFiresOneShellUpTheColumnAtTheEndOfItsDriveAndLeaves) {
    // The units are laid out around the burst: one 2.5 above the target for the splinter flying
    // straight on, and one 2 to either side for those turned by 90 degrees.
    MainCharacter* target = Tough(1.5f, 3);
    MainCharacter* behind = Tough(1.5f, 5.5f);
    MainCharacter* left = Tough(-0.5f, 2.4f);
    MainCharacter* right = Tough(3.5f, 2.4f);
    MainCharacter* ally = Tough(1.5f, 0, CharacterSide::Player);
    const Losses lost{target, behind, left, right, ally};
    auto* gun = Emit<SkillGUN>(ItemID::GUN, {-3, -4.5f, 0});
    ASSERT_NE(gun, nullptr);
    // Animation 0 is the drive and animation 1 the firing. The moments below are built from their
    // lengths, so changed animations do not break the test.
    const float drive = gun->AnimationLength(0), fire = gun->AnimationLength(1);
    ASSERT_GT(drive, 0.5f) << "timed by its skeleton, also without a renderer";
    ASSERT_GT(fire, SkillGUN::kShotMoment);
    float wait = 0;
    gun->SetData(200, target->BellyPosition(), wait);
    EXPECT_FLOAT_EQ(wait, 1);

    float clock = 0;
    // Takes times counted from the launch and runs only the difference, so successive checks do
    // not have to add up their waits.
    const auto runTo = [&clock](float t) {
        Run(t - clock);
        clock = t;
    };
    runTo(drive);
    EXPECT_NEAR(gun->transform().position().x, 1.5f, 1e-3f) << "under the target's column";
    runTo(drive + SkillGUN::kShotMoment - 0.05f);
    EXPECT_EQ(Live<GUN_Bullet>(), 0u);
    runTo(drive + SkillGUN::kShotMoment + 0.05f);
    EXPECT_EQ(Live<GUN_Bullet>(), 1u) << "the shell leaves " << SkillGUN::kShotMoment << " s into the firing";
    // Long enough for the shell to reach the target and for its splinters to reach the units
    // around it. With five splinters each carries 200 / 5 = 40.
    runTo(clock + 0.9f);
    EXPECT_EQ(lost(ally), 0) << "the shell rises through the player's units";
    EXPECT_EQ(lost(target), 200) << "the shell's full damage, and none of its splinters'";
    EXPECT_EQ(lost(behind), 40) << "the splinter straight on: a fifth";
    EXPECT_EQ(lost(left), 40) << "the splinter turned 90 degrees";
    EXPECT_EQ(lost(right), 40) << "the splinter turned -90 degrees";
    EXPECT_EQ(Live<GUN_Bullet>(), 0u);

    const float gone = 2 * drive + fire;  // drive in, fire, drive off for as long as "1"
    runTo(gone - 0.05f);
    EXPECT_TRUE(gun->IsLive());
    runTo(gone + 0.05f);
    EXPECT_FALSE(gun->IsLive());
}

TEST_F(SkillsTest, AShellBurstsIntoAFanOfSplintersSharingItsDamage) {
    const struct {
        int splinters, dmg;
        // An odd number includes the straight way and pairs to both sides; an even number leaves
        // out the last one, so 2 gives 90 and 0 but not -90.
        std::vector<int> angles;  // degrees from the aim, in the order they are made
    } cases[] = {{5, 200, {45, 90, 0, -45, -90}}, {1, 200, {0}}, {2, 7, {90, 0}}, {3, 100, {90, 0, -90}},
                 {4, 100, {45, 90, 0, -45}},      {0, 100, {}}};
    for (const auto& c : cases) {
        std::vector<int> angles;
        GUN_Bullet::ForEachSplinterAngle(c.splinters, [&](int angle) { angles.push_back(angle); });
        EXPECT_EQ(angles, c.angles) << c.splinters;

        // A unit waiting on each splinter's way, one where no splinter goes, and the target.
        MainCharacter* target = Tough(0, 0);
        std::vector<MainCharacter*> onTheWay;
        for (int angle : c.angles) {
            // Each unit stands 2.6 out along its splinter's way and half a unit lower. A positive
            // angle turns left, so 90 degrees gives (-2.6, -0.5).
            const Vec3 way = GUN_Bullet::Turned({0, 1, 0}, static_cast<float>(angle)) * 2.6f;
            onTheWay.push_back(Tough(way.x, way.y - 0.5f));
        }
        // Down and to the left, behind the shot, where no angle of the table leads; a loss here
        // would mean a stray splinter.
        MainCharacter* aside = Tough(-1.9f, -2.4f);
        std::vector<int> before;
        for (MainCharacter* unit : onTheWay) before.push_back(unit->hp());
        const int targetBefore = target->hp(), asideBefore = aside->hp();
        auto* shell = Emit<GUN_Bullet>(ItemID::GUN_Bullet, {0, -1.5f, 0});
        ASSERT_NE(shell, nullptr);
        // Set before `Shoot`, because the number of splinters decides both the fan and each one's
        // share.
        shell->bulletNumbers = c.splinters;
        shell->Shoot(c.dmg, {0, 0.45f, 0});
        Run(1.0f);
        EXPECT_EQ(targetBefore - target->hp(), c.dmg) << c.splinters;
        // Shares are whole numbers rounded down: 7 / 2 = 3 and 100 / 3 = 33. With no splinters the
        // loop does not run, so nothing is divided by zero.
        for (size_t i = 0; i < onTheWay.size(); ++i)
            EXPECT_EQ(before[i] - onTheWay[i]->hp(), c.dmg / c.splinters)
                << c.splinters << " splinters, the one at " << c.angles[i];
        EXPECT_EQ(asideBefore - aside->hp(), 0) << c.splinters;
        // The next case uses the same places, so this one's units and projectiles are cleared away
        // first; a unit left over would take hits meant for another.
        ILiveContentPoolable::KillEverything();
        Step();
    }
}

TEST_F(SkillsTest, BallHalvesItsDamageFromItsSecondWallBounceButNeverBelowTen) {
    // Half is rounded down and then raised to at least 10: 25 gives 12, while 15 gives 7 and so
    // 10. The floor can even raise a weak ball, from 6 to 10.
    const std::pair<int, int> halving[] = {{100, 50}, {50, 25}, {25, 12}, {12, 10},
                                           {10, 10},  {15, 10}, {6, 10}};
    for (auto [dmg, after] : halving) EXPECT_EQ(Skill_BALL::Halved(dmg), after) << dmg;

    const struct {
        int dmg;
        // The damage read after each bounce. The first bounce leaves it whole, so 100 goes 100,
        // 50, 25, 12.
        std::vector<int> afterBounces;
    } cases[] = {{100, {100, 50, 25, 12}}, {15, {15, 10, 10, 10}}, {6, {6, 10, 10, 10}}};
    for (const auto& c : cases) {
        engine::GameObject& walls = ArenaWalls();
        // It starts at y -7, below the open bottom wall, and rolls up into the arena.
        auto* ball = Emit<Skill_BALL>(ItemID::BALL, {-1, -7, 0});
        ASSERT_NE(ball, nullptr);
        float wait = 0;
        ball->SetData(c.dmg, {2, 1, 0}, wait);
        EXPECT_FLOAT_EQ(wait, 3) << "the opening pause becomes its duration";
        std::vector<int> seen;
        bool shutAtFirst = false, openAfterLast = false;
        // The limit of 600 frames turns a ball that never ends into a failed check instead of an
        // endless loop.
        for (int frame = 0; frame < 60 * 10 && ball->IsLive(); ++frame) {
            // The count is taken before the frame, so a change after it marks the frame of a
            // bounce, and the damage and walls are read right then.
            const int bounces = ball->bounce;
            Step();
            if (ball->bounce == bounces) continue;
            seen.push_back(ball->dmg);
            if (ball->bounce == 1) shutAtFirst = AllActive(walls, true) && ball->isActive;
            // The opening happens one bounce before `bounceTime` is reached, so it is read at that
            // count and not when the ball ends.
            if (ball->bounce == ball->bounceTime - 1) openAfterLast = AllActive(walls, false);
        }
        EXPECT_EQ(seen, c.afterBounces) << c.dmg << ": the walls open after the fourth bounce";
        EXPECT_TRUE(shutAtFirst) << "the first bounce closes the arena behind it";
        EXPECT_TRUE(openAfterLast);
        EXPECT_FALSE(ball->IsLive()) << "it rolls away and ends with its pooled lifetime";
        // Each round builds its own arena; walls left standing would be there for the next ball
        // too.
        engine::GameObject::DestroyImmediate(&walls);
    }
}

TEST_F(SkillsTest, BallStrikesTheEnemiesItRollsThroughEvenWithoutWalls) {
    MainCharacter* enemy = Tough(0, 1);
    MainCharacter* ally = Tough(0, -2, CharacterSide::Player);
    const Losses lost{enemy, ally};
    auto* ball = Emit<Skill_BALL>(ItemID::BALL, {0, -6, 0});
    ASSERT_NE(ball, nullptr);
    float wait = 0;
    // The ball is aimed at y 5 from y -6, so its way leads through the ally at -2 before the enemy
    // at 1.
    ball->SetData(150, {0, 5, 0}, wait);
    Run(1.5f);
    EXPECT_EQ(lost(enemy), 150);
    EXPECT_EQ(lost(ally), 0);
    EXPECT_EQ(ball->bounce, 0) << "no arena in this scene: nothing to bounce off";
    EXPECT_GT(ball->transform().position().y, 5.f);
}

TEST_F(SkillsTest, AnIceBlockHoldsItsUnitForTheStunAndGoesWhenTheUnitDies) {
    MainCharacter* survivor = Tough(0, 2);
    MainCharacter* victim = Tough(2, 2);
    StartBattle();
    for (MainCharacter* unit : {survivor, victim}) {
        auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
        ASSERT_NE(controller->stunTask, nullptr);
        // Queued as a trigger task, the stun begins only when the controller next runs; the 0.2 s
        // below let it start and bring up the block.
        controller->AddTriggerTask(controller->stunTask);
    }
    Run(0.2f);
    const auto blocks = Vestrel::GameCore::ILiveContent::GetAll<Skill_ICE>();
    ASSERT_EQ(blocks.size(), 2u);
    // The live list does not say which block belongs to whom, so each is filed under the unit it
    // holds.
    std::map<MainCharacter*, Skill_ICE*> blockOf;
    for (Skill_ICE* block : blocks) blockOf[block->root.get()] = block;
    // Checked before the lookups below, because `[]` on a missing unit would add a null block and
    // the test would then dereference it.
    ASSERT_TRUE(blockOf.contains(survivor) && blockOf.contains(victim));
    const float stun = survivor->GetModule<Taviron::BaseCharacterController>()->stunTask->stunDuration;
    EXPECT_FLOAT_EQ(blockOf[survivor]->duration, stun);
    EXPECT_EQ(blockOf[survivor]->gameObject().parent(), &survivor->gameObject()) << "it stays on its unit";

    // Damage equal to the hit points left is just enough to kill. The block is checked with no
    // frame in between, so it must go within this call.
    victim->GetHitBySkill(victim->hp(), AnimDirection::Len, ItemID::None, {});
    EXPECT_FALSE(blockOf[victim]->IsLive()) << "a frozen unit that dies loses its block at once";
    EXPECT_TRUE(blockOf[survivor]->IsLive());
    // 0.2 + (stun - 0.3) is 0.1 s before the stun ends, and the 0.2 s after it lead 0.1 s past the
    // end.
    Run(stun - 0.3f);
    EXPECT_TRUE(blockOf[survivor]->IsLive());
    Run(0.2f);
    EXPECT_FALSE(blockOf[survivor]->IsLive()) << "it thaws when the stun ends";
}

TEST_F(SkillsTest, TheFrostStrikeItemHitsEveryEnemyAfterItsStrikeMoment) {
    MainCharacter* enemy = Tough(0, 3);
    // The second enemy stands in another column and row, which shows that the strike does not
    // depend on distance from the item.
    MainCharacter* far = Tough(3, 5);
    MainCharacter* ally = Tough(0, -2, CharacterSide::Player);
    const Losses lost{enemy, far, ally};
    auto* strike = Emit<SKill_Ice_Hit>(ItemID::Skill_ICE_Hit, {-3, 6.5f, 0});
    ASSERT_NE(strike, nullptr);
    strike->SetData(30);
    // Stops 0.05 s short of the strike; the next 0.1 s carry it 0.05 s past.
    Run(SKill_Ice_Hit::kStrikeMoment - 0.05f);
    EXPECT_EQ(lost(enemy), 0);
    Run(0.1f);
    EXPECT_EQ(lost(enemy), 30);
    EXPECT_EQ(lost(far), 30);
    EXPECT_EQ(lost(ally), 0);
    // With the time already run, this comes to the item's duration plus 0.05 s.
    Run(strike->duration - SKill_Ice_Hit::kStrikeMoment);
    EXPECT_FALSE(strike->IsLive());
}

TEST_F(SkillsTest, TheHeavyProjectileDropsOntoItsTargetGrowingAndStrikesEveryOpponentOnTheWay) {
    MainCharacter* shooter = Tough(0, -3, CharacterSide::Player);
    MainCharacter* target = Tough(0, 0);
    MainCharacter* onTheWay = Tough(0, 4);
    Tough(0, 7, CharacterSide::Player);  // an ally under its way down
    // Built by hand instead of taken from a pool, so the body, the collider and the speed have to
    // be set here before `Fire`.
    auto& go = engine::GameObject::Create("Ultimate");
    go.transform().localPosition = {0, 15, 0};
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Kinematic;
    // As a trigger it reports the units it meets without being stopped or pushed by them, which
    // lets it strike one and fall on to the next.
    go.AddComponent<engine::CircleCollider2D>().isTrigger = true;
    auto& heavy = go.AddComponent<SkillUltimateBullet>();
    // From y 15 down to 0 at 0.3 a frame takes 50 frames, which fits into the 60 run below.
    heavy.velocity = {{{0, 0.3f}}};  // 0.3 a frame
    std::vector<MainCharacter*> struck;
    heavy.Fire(
        shooter, Vec3{0, -15, 0}, [&](MainCharacter* unit) { struck.push_back(unit); }, {}, target);
    EXPECT_FLOAT_EQ(go.transform().localRotation, 0) << "straight down: 90 degrees off the x axis, less 90";
    Run(1.0f);
    // The order counts: the unit at y 4 is met before the target at y 0.
    EXPECT_EQ(struck, (std::vector<MainCharacter*>{onTheWay, target}))
        << "not used up by a hit, never an ally";
    EXPECT_TRUE(heavy.hit) << "level with its target";
    // It moves in steps of 0.3, so it may come to rest up to one step away from its target's
    // height.
    EXPECT_NEAR(go.transform().position().y, 0, 0.31f);
    // The growth is complete by the time it arrives.
    EXPECT_FLOAT_EQ(go.transform().localScale.x, heavy.scaleMax);
}
