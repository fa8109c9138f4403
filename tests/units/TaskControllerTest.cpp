/*
 * Checks how a unit's controller picks and switches tasks, first as bare rules and then in running
 * battles. The bare tests ask tasks directly whether one may cut another short, look into the
 * trigger queue, or query the nearest opponent without stepping a frame. The battle tests set
 * timings before the start and then step at 60 frames a second, reading the current task, hit
 * points or live bullets to see when things happen. Targets meant to stand still have their task
 * list emptied and their controller initialised again before the battle.
 */
#include "UnitFixture.h"

#include <vector>

#include "core/ContentPoolable.h"
#include "data/ItemID.h"
#include "engine/core/Transform.h"
#include "units/BaseCharacterController.h"
#include "units/Bullet.h"
#include "units/CharacterAnim.h"
#include "units/CharacterAttackTask.h"
#include "units/CharacterDieTask.h"
#include "units/CharacterHitTask.h"
#include "units/CharacterIdleTask.h"
#include "units/CharacterMoveTask.h"
#include "units/CharacterStunTask.h"
#include "units/CharacterWaitForStart.h"

using Taviron::BaseCharacterController;
using Taviron::CharacterTask;

struct TaskControllerTest : UnitFixture {
    // The times at which `unit` lost hit points, counted from the frame after `attacker` chose its
    // attack task (the frame its body starts).
    static std::vector<float> HitTimes(MainCharacter& attacker, MainCharacter& unit, float seconds) {
        auto* controller = attacker.GetModule<BaseCharacterController>();
        std::vector<float> times;
        int hp = unit.hp();
        int start = -1;
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            // The step comes first, so a loss is stamped with the frame that caused it. `start` is
            // set once, and later attacks are timed from the same zero, which lets a test subtract
            // neighbouring times to get the cycle.
            Step();
            if (start < 0 && dynamic_cast<Taviron::CharacterAttackTask*>(controller->curTask))
                start = frame + 1;
            if (unit.hp() != hp) times.push_back((frame - start) / 60.f);
            hp = unit.hp();
        }
        return times;
    }
};

// Tasks are asked directly, with no controller or unit behind them, so the answer rests on the two
// tasks alone. Two objects of the same class stand for a repeated trigger.
TEST_F(TaskControllerTest, PreemptionTable) {
    Taviron::CharacterMoveTask move;
    Taviron::CharacterAttackTask attack;
    Taviron::CharacterHitTask hit, hit2;
    Taviron::CharacterWaitForStart wait;
    Taviron::CharacterStunTask stun, stun2;
    Taviron::CharacterDieTask die, die2;
    struct Case {
        const CharacterTask* running;
        const CharacterTask* trigger;
        bool switches;
    } cases[] = {
        {&move, &hit, true},
        {&attack, &hit, true},
        {&hit, &hit2, true},
        {&hit, &stun, true},
        {&wait, &hit, false},
        {&stun, &hit, false},
        {&stun, &die, true},
        // Equal priorities switch only where a task says so (a hit restarts a hit): a second stun
        // does not cut a stun short, a second death does not restart the dying.
        {&stun, &stun2, false},
        {&die, &die2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.running->CanTrigger(*c.trigger), c.switches)
            << c.running->priority << " <- " << c.trigger->priority;
}

// A newcomer of higher priority drives out what is queued, and one of lower priority is dropped.
// For stun, hit, die: the stun is queued, the hit is refused, then the death replaces the stun.
// Adding the same hit twice leaves one.
TEST_F(TaskControllerTest, TriggerQueueKeepsOnePerClassOfTheHighestPriority) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    auto* controller = unit->GetModule<BaseCharacterController>();
    CharacterTask* hit = reinterpret_cast<CharacterTask*>(controller->hitTask);
    CharacterTask* die = reinterpret_cast<CharacterTask*>(controller->dieTask);
    CharacterTask* stun = reinterpret_cast<CharacterTask*>(controller->stunTask);
    const struct {
        std::vector<CharacterTask*> added;
        std::vector<CharacterTask*> queued;
    } cases[] = {
        {{hit, hit}, {hit}},   {{hit, die}, {die}},       {{die, hit}, {die}},
        {{hit, stun}, {stun}}, {{stun, hit, die}, {die}},
    };
    for (const auto& c : cases) {
        // The controller is shared by the cases, so leftovers of the last one would decide what
        // the next may add.
        controller->triggerTasks.clear();
        for (CharacterTask* task : c.added) controller->AddTriggerTask(task);
        EXPECT_EQ(
            std::vector<CharacterTask*>(controller->triggerTasks.begin(), controller->triggerTasks.end()),
            c.queued);
    }
}

TEST_F(TaskControllerTest, HitDuringStunWaitsForTheStunToEnd) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    Spawn(ItemID::Danh_Gan_1, 1, 8, CharacterSide::Enemy);
    auto* controller = unit->GetModule<BaseCharacterController>();
    controller->stunTask->stunDuration = 1;
    StartBattle();
    controller->AddTriggerTask(controller->stunTask);
    // Leaves the controller a few frames to take the stun from the queue and make it current.
    Step(3);
    ASSERT_EQ(controller->curTask, controller->stunTask);
    // The stun slows the unit's animation to a tenth, so ending it has to restore the speed, as
    // checked at the end.
    EXPECT_FLOAT_EQ(unit->anim->TimeScale(), 0.1f);
    unit->GetHit(nullptr, 1, AnimDirection::Len, ItemID::None, {});
    // About 0.55 s into a stun of 1 s, so the hit must still be waiting. The next run passes the 1
    // s mark, and the hit is then taken from the queue rather than lost.
    Run(0.5f);
    EXPECT_EQ(controller->curTask, controller->stunTask);
    Run(0.6f);
    EXPECT_EQ(controller->curTask, controller->hitTask);
    EXPECT_FLOAT_EQ(unit->anim->TimeScale(), 1.0f);
}

TEST_F(TaskControllerTest, DeathWhileStunnedDiesAtNormalSpeedAndReturnsToPool) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    auto* controller = unit->GetModule<BaseCharacterController>();
    StartBattle();
    controller->AddTriggerTask(controller->stunTask);
    Step(2);
    // Far more than the unit's hit points. Death outranks the stun, so it takes over at once
    // instead of waiting like a hit.
    unit->GetHit(nullptr, 10000, AnimDirection::Len, ItemID::None, {});
    Step(2);
    EXPECT_EQ(controller->curTask, controller->dieTask);
    // If the stun's tenth speed stayed on, the dying would play ten times slower and the unit
    // would not be back in its pool within the 1.5 s below.
    EXPECT_FLOAT_EQ(unit->anim->TimeScale(), 1.0f);
    Run(1.5f);
    EXPECT_FALSE(unit->IsLive());
    EXPECT_EQ(controller->curState(), BaseCharacterController::E_State::None);
}

// Both enemies are 2 away, so only the order of spawning separates them. The friend at a distance
// of 1 is nearer than either and must be passed over.
TEST_F(TaskControllerTest, EqualDistancesChooseTheUnitThatBecameLiveFirst) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 2, 2, CharacterSide::Player);
    MainCharacter* first = Spawn(ItemID::Danh_Gan_1, 2, 4, CharacterSide::Enemy);
    MainCharacter* second = Spawn(ItemID::Danh_Gan_1, 2, 0, CharacterSide::Enemy);
    Spawn(ItemID::Danh_Gan_1, 2, 3, CharacterSide::Player);
    EXPECT_EQ(CharacterTask::NearestOpponent(*unit, unit->transform().position()), first);
    first->GetHit(nullptr, 1000, AnimDirection::Len, ItemID::None, {});
    EXPECT_EQ(CharacterTask::NearestOpponent(*unit, unit->transform().position()), second)
        << "a dying unit is never chosen";
    second->GetHit(nullptr, 1000, AnimDirection::Len, ItemID::None, {});
    // With both enemies dying there is no opponent left, and callers have to expect a null
    // pointer.
    EXPECT_EQ(CharacterTask::NearestOpponent(*unit, unit->transform().position()), nullptr);
}

TEST_F(TaskControllerTest, MeleeHitsAtTheEventAndThenEveryCycle) {
    // D = 1, E = 0.4, I = 0.8: damage at 0.4 s after the attack starts, then every 1.8 s.
    MainCharacter* attacker = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    // Half a unit away, so the attacker need not walk first, and sturdy enough to outlast the
    // hits.
    MainCharacter* target = Spawn(ItemID::Danh_Gan_10, 1.5f, 1, CharacterSide::Enemy);
    SetTimings(*attacker, 1, 0.4f, 0.8f);
    target->GetModule<BaseCharacterController>()->taskList.clear();
    target->GetModule<BaseCharacterController>()->Init();
    StartBattle();
    // Six seconds hold three hits, at 0.4, 2.2 and 4.0 s after the attack starts.
    const std::vector<float> times = HitTimes(*attacker, *target, 6);
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.4f, 0.02f);
    EXPECT_NEAR(times[1] - times[0], 1.8f, 0.034f);
    EXPECT_NEAR(times[2] - times[1], 1.8f, 0.034f);
}

// The cycle is the longer of 4E and 2D, plus I. For E = 0.4 that is 2 + 0.8 = 2.8 s, as 4E is just
// 1.6. For E = 0.7 it is 2.8 + 0.5 = 3.3 s, as 4E has passed 2D.
TEST_F(TaskControllerTest, RangedFiresAtFourTimesTheEventAndCyclesOnTheLongerOfFourEAndTwoD) {
    const struct {
        float D, E, I, firstShot, cycle;
    } cases[] = {
        {1, 0.4f, 0.8f, 1.6f, 2.8f},
        {1, 0.7f, 0.5f, 2.8f, 3.3f},  // E > D / 2: the follow-through ends at once
    };
    for (const auto& c : cases) {
        // Both cases use the same squares, and bullets left from the first would spoil the count
        // of live ones.
        ILiveContentPoolable::KillEverything();
        ILiveContentPoolable::InitAll();
        MainCharacter* shooter = Spawn(ItemID::Danh_Xa_1, 1, 1, CharacterSide::Player);
        MainCharacter* target = Spawn(ItemID::Danh_Gan_10, 1, 7, CharacterSide::Enemy);
        SetTimings(*shooter, c.D, c.E, c.I);
        target->GetModule<BaseCharacterController>()->taskList.clear();
        target->GetModule<BaseCharacterController>()->Init();
        std::vector<float> shots;
        auto* controller = shooter->GetModule<BaseCharacterController>();
        GameEvent::OnStartGame.Invoke();
        size_t live = 0;
        int start = -1;
        // Eight seconds cover the slower case, whose second shot comes 2.8 + 3.3 = 6.1 s after its
        // attack starts.
        for (int frame = 1; frame <= 8 * 60; ++frame) {
            Step();
            if (start < 0 && dynamic_cast<Taviron::CharacterAttackTask*>(controller->curTask))
                start = frame + 1;
            const size_t bullets = Vestrel::GameCore::ILiveContent::GetAll<Bullet>().size();
            // A shot is seen as a rise in the number of live bullets. The count is kept each
            // frame, so a bullet that ends lowers it and the next shot shows again.
            if (bullets > live) shots.push_back((frame - start) / 60.f);
            live = bullets;
        }
        ASSERT_GE(shots.size(), 2u) << c.E;
        EXPECT_NEAR(shots[0], c.firstShot, 0.02f) << c.E;
        EXPECT_NEAR(shots[1] - shots[0], c.cycle, 0.034f) << c.E;
    }
}

TEST_F(TaskControllerTest, TargetKilledDuringWindUpGetsNoHit) {
    MainCharacter* attacker = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* target = Spawn(ItemID::Danh_Gan_10, 1.5f, 1, CharacterSide::Enemy);
    SetTimings(*attacker, 1, 0.4f, 0.8f);
    target->GetModule<BaseCharacterController>()->taskList.clear();
    target->GetModule<BaseCharacterController>()->Init();
    StartBattle();
    Run(0.3f);
    // Takes exactly the hit points left, at 0.3 s, before the blow due at 0.4 s can land. The
    // value is read again afterwards, so the check does not depend on what the skill left.
    target->GetHitBySkill(target->hp(), AnimDirection::Len, ItemID::None, {});
    const int hpAfterSkill = target->hp();
    // Reaches 0.8 s, past the moment of the blow but short of a second one.
    Run(0.5f);
    EXPECT_EQ(target->hp(), hpAfterSkill);
    EXPECT_EQ(Vestrel::GameCore::ILiveContent::GetAll<Bullet>().size(), 0u);
}

TEST_F(TaskControllerTest, MeleeWalksUpToTheTargetAndStopsBesideIt) {
    MainCharacter* walker = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* target = Spawn(ItemID::Danh_Gan_10, 4, 1, CharacterSide::Enemy);
    target->GetModule<BaseCharacterController>()->taskList.clear();
    target->GetModule<BaseCharacterController>()->Init();
    StartBattle();
    Run(2);
    const float reach = walker->anim->GetAnimData(AnimID::Attack, AnimDirection::Len, 1)->attackRange;
    // The walker is expected to stop half a unit inside its reach: a reach of 1.5 would put it at
    // 4 - 1 = 3. The wide tolerance accepts a stop somewhat earlier or later, as long as it is
    // beside the target.
    EXPECT_NEAR(walker->transform().position().x, 4 - (reach - 0.5f), 0.55f);
    EXPECT_LT(target->hp(), 75000) << "the walker attacks once it has arrived";
}
