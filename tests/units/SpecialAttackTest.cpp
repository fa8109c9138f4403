#include "UnitFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Content.h"
#include "core/ContentPoolable.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "units/BaseCharacterController.h"
#include "units/Bullet.h"
#include "units/CharacterAnim.h"
#include "units/FxItem.h"
#include "units/I_Bullet.h"
#include "units/LAttackTask.h"
#include "units/LaserLineRender.h"
#include "units/SpecialAttackTask.h"
#include "units/ThorBullet.h"
#include "units/W_Bullet.h"

using Vestrel::GameCore::ContentPoolable;

using Vestrel::GameCore::ILiveContent;

namespace {

struct SpecialAttackTest : UnitFixture {
    // Reads the damage from the unit's own attack data, so a test that replaces the timings should
    // call it afterwards to compare with what the battle will use.
    static int AttackDamage(MainCharacter& unit) {
        return unit.anim->GetAnimData(AnimID::Attack, AnimDirection::Len, 1)->dmg;
    }
    // A sturdy unit that never acts: its controller has no normal task to run.
    static MainCharacter* Dummy(float x, float y, ItemID id = ItemID::Danh_Gan_10) {
        MainCharacter* unit = Spawn(id, x, y, CharacterSide::Enemy);
        auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
        // The list is emptied before Init, so the controller sets itself up with no normal task;
        // hit and death reactions are triggered separately and still work.
        controller->taskList.clear();
        controller->Init();
        return unit;
    }
    // Projectiles and blasts released so far and still out (a charging shot is not released yet).
    static int Released() {
        int n = 0;
        for (const auto& ref : ILiveContent::all) {
            const auto* object = ref.get();
            // Each class is tried in turn because `root` is read through the concrete type. A
            // non-null root adds 1, and a charging shot, whose root is still null, adds 0.
            if (auto* b = dynamic_cast<const Bullet*>(object)) n += b->root.get() != nullptr;
            if (auto* r = dynamic_cast<const I_Bullet*>(object)) n += r->root.get() != nullptr;
            if (auto* l = dynamic_cast<const LaserLineRender*>(object)) n += l->root.get() != nullptr;
            if (auto* t = dynamic_cast<const ThorBullet*>(object)) n += t->root.get() != nullptr;
        }
        return n;
    }
    // Moves the shooter's launch point right over its feet, so its shots fly straight up.
    static void HandAbove(MainCharacter& shooter) {
        // Tasks of other kinds are skipped by the failed cast. With x = 0 the launch point stays
        // in the shooter's own column, so a target straight above is met without any sideways
        // drift.
        for (Taviron::CharacterTask* task : shooter.GetModule<Taviron::BaseCharacterController>()->taskList)
            if (auto* attack = dynamic_cast<Taviron::SpecialAttackTask*>(task))
                attack->boneTay->localPosition = {0, 0.5f, 0};
    }
    template <class T>
    static size_t Live() {
        return ILiveContent::GetAll<T>().size();
    }
    struct Trace {
        std::vector<float> releases;                // seconds from the attack's first frame
        std::vector<std::pair<float, int>> damage;  // when the target lost hit points, and how many
        // Adds up the losses up to and including `until`. With losses of 3 at 0.34 s and 3 at 0.56
        // s, Lost(0.5) is 3 and Lost(0.56) is 6, give or take float rounding of the times.
        int Lost(float until) const {
            int sum = 0;
            for (auto [at, amount] : damage) sum += at <= until ? amount : 0;
            return sum;
        }
    };
    // Runs the battle for `seconds`, timing what `shooter`'s attack does to `target`.
    static Trace Watch(MainCharacter& shooter, MainCharacter& target, float seconds) {
        auto* controller = shooter.GetModule<Taviron::BaseCharacterController>();
        Trace trace;
        // -1 marks that the attack has not been seen yet; the first sighting fixes the zero point,
        // and later attacks do not move it.
        int start = -1, released = 0, hp = target.hp();
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            Step();
            // The task is seen in the frame that chose it and its body runs from the next one,
            // hence the + 1. If it is seen after frame 10, start is 11, and a release seen after
            // frame 31 is timed at 20 / 60 = 0.33 s.
            if (start < 0 && dynamic_cast<Taviron::SpecialAttackTask*>(controller->curTask))
                start = frame + 1;
            const float at = (frame - start) / 60.f;
            // A rise in the count is one release however many shots it holds, so a fan of three
            // adds a single entry. The baseline also follows the count down when shots end,
            // otherwise the next release would go unnoticed.
            if (const int now = Released(); now > released) trace.releases.push_back(at);
            released = Released();
            // Losses are compared once a frame, so hits that land in the same frame merge into one
            // entry.
            if (target.hp() != hp) trace.damage.push_back({at, hp - target.hp()});
            hp = target.hp();
        }
        return trace;
    }
};

}  // namespace

TEST_F(SpecialAttackTest, EachAttackersTimingAndDamageSplit) {
    // D = 1, E = 0.34, I = 0.8, the target three rows up. The attacks at speed 1 release at E and
    // cycle every D + I / 2 (the laser's idle plays at half speed: D + 2I); the fan of three plays
    // as a standard shooter, releasing at 4E and cycling every 2D + I. What one release takes off
    // a lone target: the whole damage, half for the piercing shot, three burns of a third for the
    // laser; of the fan only the middle shot meets a target this far.
    const struct {
        ItemID id;
        float release, cycle;
        int (*landed)(int dmg);
    } cases[] = {
        {ItemID::Danh_Xa_4, 0.34f, 1.4f, [](int dmg) { return dmg; }},
        {ItemID::Danh_Xa_5, 1.36f, 2.8f, [](int dmg) { return dmg; }},
        {ItemID::Danh_Xa_6, 0.34f, 1.4f, [](int dmg) { return dmg; }},
        {ItemID::Danh_Xa_7, 0.34f, 1.4f, [](int dmg) { return dmg / 2; }},
        {ItemID::Danh_Xa_8, 0.34f, 2.6f, [](int dmg) { return 3 * (dmg / 3); }},
        {ItemID::Danh_Xa_9, 0.34f, 1.4f, [](int dmg) { return dmg; }},
    };
    for (const auto& c : cases) {
        // Units and shots of the previous case would otherwise still be live, drawing fire and
        // adding to the release count.
        ILiveContentPoolable::KillEverything();
        ILiveContentPoolable::InitAll();
        MainCharacter* shooter = Spawn(c.id, 1, 1, CharacterSide::Player);
        MainCharacter* target = Dummy(1, 4);
        SetTimings(*shooter, 1, 0.34f, 0.8f);
        const int dmg = AttackDamage(*shooter);
        StartBattle();
        // Six seconds hold two releases even of the slowest case, the fan: 1.36 + 2.8 = 4.16 s
        // after its attack starts.
        const Trace trace = Watch(*shooter, *target, 6);
        // An assertion rather than an expectation, because the lines below index the first two
        // releases.
        ASSERT_GE(trace.releases.size(), 2u) << c.id;
        EXPECT_NEAR(trace.releases[0], c.release, 0.02f) << c.id;
        // A difference of two measured times can be off by a frame at both ends, so it gets about
        // two frames (0.034 s) where a single time gets about one (0.02 s).
        EXPECT_NEAR(trace.releases[1] - trace.releases[0], c.cycle, 0.034f) << c.id;
        // The sum stops just short of the second release, so the loss belongs to the first alone.
        // For the laser the division comes before the product: a damage of 10 would give 3 * 3 =
        // 9, not 10.
        EXPECT_EQ(trace.Lost(trace.releases[1] - 0.02f), c.landed(dmg)) << c.id << " from the first release";
    }
}

// Over 0.9 units a shot 20 degrees aside drifts about 0.33, over 3 units about 1.1, which is why
// the side shots count here and not in the timing test. The two seconds watched end before a
// second fan, due 2.8 s after the first, can add to the sum.
TEST_F(SpecialAttackTest, ThreeShotsOfTheFanMeetingOneOpponentDealThreeTimesTheDamage) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_5, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 1.9f);  // close enough that 20 degrees aside still touches it
    SetTimings(*shooter, 1, 0.34f, 0.8f, 7);
    StartBattle();
    const Trace trace = Watch(*shooter, *target, 2);
    EXPECT_EQ(trace.Lost(2), 3 * 7);
    // Shots landing in the same frame show up as one loss of 14 or 21, so the check is for a
    // multiple of 7 rather than for 7 itself.
    for (auto [at, amount] : trace.damage) EXPECT_EQ(amount % 7, 0) << "every shot deals the whole damage";
}

TEST_F(SpecialAttackTest, PiercingShotDealsHalfToEveryOpponentInItsLine) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_7, 1, 1, CharacterSide::Player);
    MainCharacter* line[] = {Dummy(1, 3), Dummy(1, 4.5f), Dummy(1, 6)};
    MainCharacter* aside = Dummy(3, 4.5f);
    MainCharacter* friendUnit = Spawn(ItemID::Danh_Gan_1, 1, 2, CharacterSide::Player);
    // Without tasks the friend keeps its place between the shooter and the line, where the shot
    // has to pass it.
    friendUnit->GetModule<Taviron::BaseCharacterController>()->taskList.clear();
    friendUnit->GetModule<Taviron::BaseCharacterController>()->Init();
    // An odd damage shows the rounding: half of 7 has to come out as 3.
    SetTimings(*shooter, 1, 0.34f, 0.8f, 7);
    HandAbove(*shooter);
    StartBattle();
    // The wind-up takes 0.34 s and the flight gets 0.75 s. The total of 1.09 s stays below the
    // second release at 0.34 + 1.4 = 1.74 s, so each unit in the line can be hit by one shot at
    // most.
    Run(0.34f + 0.75f);  // one shot, through the whole line
    for (MainCharacter* unit : line) EXPECT_EQ(unit->hp(), 75000 - 3) << "7 / 2 truncates to 3";
    EXPECT_EQ(aside->hp(), 75000);
    EXPECT_EQ(friendUnit->hp(), 120) << "its own side does not stop it or take damage";
    EXPECT_GE(Live<W_Bullet>(), 1u) << "it flies on until its lifetime ends";
}

// With D = 1 and E = 0.34 the beam has 0.66 s, so burns are at least 0.22 s apart and three of
// them fit. The 1.5 s watched outlast the beam but not the wait for the next one.
TEST_F(SpecialAttackTest, LaserBurnsAThirdAtOnceThenAtMostEveryThirdOfItsTime) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_8, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 4);
    SetTimings(*shooter, 1, 0.34f, 0.8f, 10);
    StartBattle();
    const Trace trace = Watch(*shooter, *target, 1.5f);
    ASSERT_EQ(trace.damage.size(), 3u);
    EXPECT_NEAR(trace.damage[0].first, 0.34f, 0.02f) << "the first burn comes with the beam";
    for (size_t i = 0; i < trace.damage.size(); ++i) {
        EXPECT_EQ(trace.damage[i].second, 3) << "10 / 3 truncates to 3";
        if (i > 0) {
            // The small allowance covers float rounding of the two measured times; a gap may be
            // longer than 0.22 s, since burns fall on whole frames.
            EXPECT_GE(trace.damage[i].first - trace.damage[i - 1].first, 0.66f / 3 - 1e-4f);
        }
    }
    EXPECT_EQ(Live<LaserLineRender>(), 0u) << "the beam goes back to its pool when its time is up";
}

TEST_F(SpecialAttackTest, LaserBurnsTheNextUnitSoonAfterAKill) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* weak = Dummy(1, 3, ItemID::Danh_Gan_1);
    MainCharacter* behind = Dummy(1, 5);
    // Less than one burn of 3, so the first burn kills and leaves 2 - 3 = -1: hit points are not
    // held at zero.
    weak->data->hp = 2;
    auto* beam =
        dynamic_cast<LaserLineRender*>(ContentPoolable::Emit(ItemID::LaserLineRenderer, {1, 1.5f, 0}));
    ASSERT_NE(beam, nullptr);
    // Fired directly, with no battle started and no attack task. The first burn lands inside this
    // call, as the check below runs before any step.
    beam->Fire(shooter, nullptr, {0, 1, 0}, 3, 3);
    EXPECT_LT(weak->hp(), 0) << "burnt at once, and killed";
    // Without the kill the next burn would wait a second (3 / 3); after it the beam holds 0.15 s
    // and burns again on the next frame, now the unit behind, as the dead one's area is off.
    int frames = 0;
    // The limit of 120 frames ends the loop if the second unit is never burnt, and the checks
    // below then fail instead of hanging.
    while (behind->hp() == 75000 && frames < 120) {
        Step();
        ++frames;
    }
    // 0.15 s is 9 frames, so about 11 are expected, and 10 to 12 pass. Waiting for the ordinary
    // burn would take about 60.
    EXPECT_NEAR(frames / 60.f, 0.15f + 2 / 60.f, 1.5f / 60.f);
    EXPECT_EQ(behind->hp(), 75000 - 3);
}

TEST_F(SpecialAttackTest, LaserSweepsTowardTheNearestOpponentWhenItMeetsNobody) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(3, 3);  // 45 degrees to the right of straight up
    auto* beam =
        dynamic_cast<LaserLineRender*>(ContentPoolable::Emit(ItemID::LaserLineRenderer, {1, 1.5f, 0}));
    // A known rate makes the angle predictable: one degree a frame, 30 degrees after the first
    // half second.
    beam->turnSpeed = 60;
    beam->Fire(shooter, nullptr, {0, 1, 0}, 3, 2);
    Run(0.5f);
    EXPECT_EQ(target->hp(), 75000) << "not in the beam yet";
    // Negative angles turn clockwise, from straight up toward the right, where the target stands.
    // The tolerance is a frame and a half of turning.
    EXPECT_NEAR(beam->transform().localRotation, -30, 1.5f) << "turning at 60 degrees a second";
    Run(0.5f);
    EXPECT_LT(target->hp(), 75000) << "swept onto it";
}

TEST_F(SpecialAttackTest, LaserEndsWithItsShooterAfterOneLastBurn) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 4);
    auto* beam =
        dynamic_cast<LaserLineRender*>(ContentPoolable::Emit(ItemID::LaserLineRenderer, {1, 1.5f, 0}));
    beam->Fire(shooter, nullptr, {0, 1, 0}, 3, 3);
    Run(1.1f);  // second burn at 1 s
    // Two burns of 3, one at the start and one at 1 s.
    EXPECT_EQ(target->hp(), 75000 - 6);
    shooter->GetHitBySkill(1000, AnimDirection::Len, ItemID::None, {});
    Run(1.1f);
    EXPECT_FALSE(beam->IsLive());
    // The third burn would have been due at 2 s, inside the 2.2 s run so far. An unchanged value
    // shows that the beam stopped before it.
    EXPECT_EQ(target->hp(), 75000 - 6);
}

TEST_F(SpecialAttackTest, BlastHitsOpponentsWithinItsRadiusOnce) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_9, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(3, 5);
    MainCharacter* near = Dummy(3 + 1.4f, 5);
    MainCharacter* far = Dummy(3, 5 - 1.6f);
    MainCharacter* friendUnit = Spawn(ItemID::Danh_Gan_10, 3.5f, 5, CharacterSide::Player);
    MainCharacter* dying = Dummy(2.5f, 5, ItemID::Danh_Gan_1);
    // Brought down before the blast, so it lies 0.5 from the centre, well within the radius, yet
    // already dying. One more hit would leave -891 instead of -880.
    dying->GetHitBySkill(1000, AnimDirection::Len, ItemID::None, {});
    AnimData attack;
    attack.dmg = 11;
    auto* blast =
        dynamic_cast<ThorBullet*>(ContentPoolable::Emit(ItemID::ThorBullet, target->transform().position()));
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->explosionRadius, 1.5f);
    // The damage is dealt within this call: the hit points are checked right after it, with no
    // frame in between.
    blast->SetRoot(shooter, &attack);
    EXPECT_EQ(target->hp(), 75000 - 11);
    EXPECT_EQ(near->hp(), 75000 - 11) << "1.4 from it";
    EXPECT_EQ(far->hp(), 75000) << "1.6 from it";
    EXPECT_EQ(friendUnit->hp(), 75000);
    EXPECT_EQ(dying->hp(), 120 - 1000) << "a dying unit is not hit again";
    Run(1);
    EXPECT_FALSE(blast->IsLive()) << "it ends with its pooled lifetime";
}

TEST_F(SpecialAttackTest, RocketWhoseTargetDiesInFlightBurstsWhereItIsWithoutDamage) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_6, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 7);
    MainCharacter* onTheWay = Dummy(4, 4);
    auto* rocket = dynamic_cast<I_Bullet*>(ContentPoolable::Emit(ItemID::I_Bullet, {1, 1.5f, 0}));
    ASSERT_NE(rocket, nullptr);
    int hits = 0;
    // The callback stands in for what an attack would do on impact, so the count tells whether the
    // rocket ever reported a hit.
    rocket->Fire(shooter, target, [&hits](MainCharacter*) { ++hits; });
    Run(0.3f);
    const engine::Vec3 where = rocket->transform().position();
    EXPECT_GT(where.y, 1.5f) << "on its way";
    target->GetHitBySkill(100000, AnimDirection::Len, ItemID::None, {});
    // Counted after the kill, so an effect that the kill itself might leave is not taken for the
    // rocket's burst.
    const size_t impactsBefore = ILiveContent::GetAll<FxItem>().size();
    Step();
    EXPECT_FALSE(rocket->IsLive());
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(onTheWay->hp(), 75000);
    const std::vector<FxItem*> effects = ILiveContent::GetAll<FxItem>();
    ASSERT_EQ(effects.size(), impactsBefore + 1) << "its shooter's impact, where it was";
    // The list is read as running from oldest to newest, so its last entry is the burst. The
    // distance below allows for a last frame of flight.
    EXPECT_EQ(effects.back()->id, ItemID::I_Bullet_Destroy);
    EXPECT_LT(engine::Vec3::Distance(effects.back()->transform().position(), where), 0.3f);
}

TEST_F(SpecialAttackTest, RocketHomesOnAMovingTargetAndStopsWhereNothingCanBeTouched) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_6, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 6);
    auto* rocket = dynamic_cast<I_Bullet*>(ContentPoolable::Emit(ItemID::I_Bullet, {1, 1.5f, 0}));
    int hits = 0;
    rocket->Fire(shooter, target, [&hits](MainCharacter*) { ++hits; });
    Run(0.2f);
    target->transform().SetPosition({5, 6, 0});
    // With the collider off no contact can end the flight, which leaves the homing and the waiting
    // to be seen on their own.
    target->collider2D->SetEnabled(false);  // nothing to touch: it arrives and waits
    Run(1.0f);
    EXPECT_EQ(hits, 0);
    ASSERT_TRUE(rocket->IsLive());
    EXPECT_LT(engine::Vec3::Distance(rocket->transform().position(), target->BellyPosition()), 0.1f)
        << "it followed the target to its belly";
    const engine::Vec3 rest = rocket->transform().position();
    Run(0.5f);
    // Exact equality on purpose: a rocket that overshot and turned back each frame would stay near
    // its target but not keep the same position.
    EXPECT_EQ(rocket->transform().position(), rest);
    // Brings the flight to 3.7 s in all. The rocket was still live at 1.2 s, so its lifetime ends
    // somewhere between the two.
    Run(2);
    EXPECT_FALSE(rocket->IsLive()) << "its pooled lifetime ends it";
}

TEST_F(SpecialAttackTest, ChargedShotWaitsAboveTheHandAndGoesWhenTheAttackIsCutShort) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_4, 1, 1, CharacterSide::Player);
    Dummy(1, 6);
    SetTimings(*shooter, 1, 0.5f, 0.8f);
    StartBattle();
    auto* controller = shooter->GetModule<Taviron::BaseCharacterController>();
    while (!dynamic_cast<Taviron::LAttackTask*>(controller->curTask)) Step();
    // Well before the release at 0.5 s, so the shot exists but is still charging.
    Run(0.2f);
    const std::vector<Bullet*> charging = ILiveContent::GetAll<Bullet>();
    ASSERT_EQ(charging.size(), 1u);
    EXPECT_EQ(charging[0]->root.get(), nullptr) << "not launched yet";
    auto* task = dynamic_cast<Taviron::LAttackTask*>(controller->curTask);
    EXPECT_FLOAT_EQ(charging[0]->transform().position().y, task->boneTay->position().y + 1);
    shooter->GetHit(nullptr, 1, AnimDirection::Xuong, ItemID::None, {});  // the hit reaction takes over
    Step(2);
    EXPECT_FALSE(charging[0]->IsLive());
}

TEST_F(SpecialAttackTest, AProjectileOfAnotherClassIsNotLaunched) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_6, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(1, 4);
    // Emitting the arrow works, but it is not of the class this attack launches, so it must be
    // given back rather than left live.
    shooter->data->bulletID = ItemID::Arrow;  // a rocket attack with a straight arrow
    SetTimings(*shooter, 1, 0.34f, 0.8f);
    engine::Log::SetCapture(true);
    // Lines captured earlier would be counted too, so the record is emptied before the battle
    // starts.
    engine::Log::ClearCaptured();
    StartBattle();
    // Long enough for a second attack, due 1.4 s after the first; without it a message repeated at
    // each attack would pass as one said once.
    Run(3);
    engine::Log::SetCapture(false);
    EXPECT_EQ(target->hp(), 75000);
    EXPECT_EQ(Live<Bullet>(), 0u) << "the arrow went back to its pool";
    int errors = 0;
    for (const std::string& line : engine::Log::Captured()) errors += line.find("no projectile") != line.npos;
    EXPECT_EQ(errors, 1) << "said once, not at every attack";
}

namespace {
struct Shot {
    engine::Vec3 from;  // where it was launched
    engine::Vec3 direction;
};
// Runs until `shooter` launches, and gives where each shot of that release left from and where it
// flies. A shot moves once in the frame it is fired, so its start is taken back by one step.
std::vector<Shot> FirstRelease(MainCharacter& shooter) {
    std::vector<Shot> shots;
    for (int frame = 0; frame < 600 && shots.empty(); ++frame) {
        UnitFixture::Step();
        for (Bullet* bullet : ILiveContent::GetAll<Bullet>())
            if (bullet->root.get() == &shooter)
                shots.push_back({bullet->transform().position() - bullet->direction * (bullet->speed / 60.f),
                                 bullet->direction});
    }
    return shots;
}
float DegreesBetween(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * 180 / 3.14159265f;
}
}  // namespace

TEST_F(SpecialAttackTest, TheFanSpreadsItsThreeShotsTwentyDegreesEitherSideOfTheAim) {
    MainCharacter* shooter = Spawn(ItemID::Danh_Xa_5, 1, 1, CharacterSide::Player);
    MainCharacter* target = Dummy(2, 6);  // up and to the right, far enough that no shot lands first
    SetTimings(*shooter, 1, 0.34f, 0.8f);
    const engine::Transform* hand = &shooter->gameObject().Find("bone_tay")->transform();
    StartBattle();
    const std::vector<Shot> shots = FirstRelease(*shooter);
    ASSERT_EQ(shots.size(), 3u);
    const engine::Vec3 aim = target->BellyPosition() - hand->position();
    std::vector<float> turns;
    for (const Shot& shot : shots) turns.push_back(DegreesBetween(aim, shot.direction));
    std::sort(turns.begin(), turns.end());
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0], -20, 0.1f);
    EXPECT_NEAR(turns[1], 0, 0.1f);
    EXPECT_NEAR(turns[2], 20, 0.1f);
}

TEST_F(SpecialAttackTest, AShooterFacingLeftLaunchesFromItsMirroredHand) {
    // Every hand point 0.4 in front of the body (drawn facing right) and 0.5 up: a shooter facing
    // left must launch 0.4 to its left. The charged shot waits a unit above the hand.
    const struct {
        ItemID id;
        float above;
    } shooters[] = {
        {ItemID::Danh_Xa_1, 0},  // the standard shooter
        {ItemID::Danh_Xa_4, 1},  // charged shot
        {ItemID::Danh_Xa_5, 0},  // fan of three
        {ItemID::Danh_Xa_7, 0},  // piercing shot
    };
    for (const auto& s : shooters)
        for (const float side : {1.f, -1.f}) {
            ILiveContentPoolable::KillEverything();
            ILiveContentPoolable::InitAll();
            MainCharacter* shooter = Spawn(s.id, 2, 1, CharacterSide::Player);
            Dummy(2 + 3 * side, 1.5f);
            SetTimings(*shooter, 1, 0.34f, 0.8f);
            for (const auto& child : shooter->gameObject().children())
                if (child->name.rfind("bone_tay", 0) == 0) child->transform().localPosition = {0.4f, 0.5f, 0};
            StartBattle();
            const std::vector<Shot> shots = FirstRelease(*shooter);
            ASSERT_FALSE(shots.empty()) << s.id;
            for (const Shot& shot : shots) {
                EXPECT_NEAR(shot.from.x, 2 + 0.4f * side, 1e-3f)
                    << s.id << " facing " << (side > 0 ? "right" : "left");
                EXPECT_NEAR(shot.from.y, 1.5f + s.above, 1e-3f) << s.id;
            }
        }
}
