/*
 * Checks how a unit is set up, takes damage, works out where a hit came from and moves between
 * states. Many tests call `GetHit` or `ChangeState` without running a frame, so they also hold
 * these calls to taking effect at once. Tests that need a running battle call `StartBattle` after
 * spawning, which puts the living units into Start. A unit passes its state on to its modules, and
 * several tests check that the two stay in step.
 */
#include "UnitFixture.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "units/BaseCharacterController.h"
#include "units/CharacterAnim.h"
#include "units/CharacterTask.h"

using State = Taviron::BaseCharacter::State;

struct MainCharacterTest : UnitFixture {};

TEST_F(MainCharacterTest, SetupGivesBaseHitPointsSideAndLayer) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_2, 1, 1, CharacterSide::Enemy);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->hp(), 240);
    EXPECT_EQ(unit->gameObject().layer, PhysicsLayers::Enemy);
    EXPECT_NE(unit->anim, nullptr);
    EXPECT_NE(unit->GetModule<Taviron::BaseCharacterController>(), nullptr);
}

TEST_F(MainCharacterTest, TwoLethalHitsInOneFrameKillOnce) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Enemy);
    int kills = 0;
    // The comparison adds 1 for this unit and 0 for another, so the count would show a second
    // announcement of the same death.
    GameEvent::OnKillICE.Add([&](MainCharacter* dead) { kills += dead == unit; });
    // The first hit takes 120 down to -380 and puts the unit into Die within the call. If the
    // second one counted, it would leave -880 and report the death again.
    unit->GetHit(nullptr, 500, AnimDirection::Xuong, ItemID::None, {});
    unit->GetHit(nullptr, 500, AnimDirection::Xuong, ItemID::None, {});
    EXPECT_EQ(unit->hp(), 120 - 500) << "no lower clamp, and the second hit is ignored";
    EXPECT_EQ(unit->GetState(), State::Die);
    EXPECT_EQ(deaths[static_cast<int>(CharacterSide::Enemy)], 1);
    EXPECT_EQ(kills, 1);
    // The collider goes off in the same call, before a physics step can bring the dead unit
    // another contact.
    EXPECT_FALSE(unit->collider2D->enabled());
}

TEST_F(MainCharacterTest, HitWithoutAttackerComesFromOppositeOfFacing) {
    // Right and Left give each other. Len has no sideways opposite, and its hits count as coming
    // from the right.
    const std::pair<Direction, Direction> cases[] = {{Direction::Right, Direction::Left},
                                                     {Direction::Left, Direction::Right},
                                                     {Direction::Len, Direction::Right}};
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_10, 1, 1, CharacterSide::Enemy);
    for (auto [facing, from] : cases) {
        unit->anim->SetDirection(facing);
        // The direction passed in is the same each time, so the different results can come only
        // from the way the unit faces.
        unit->GetHit(nullptr, 1, AnimDirection::Len, ItemID::None, {});
        EXPECT_EQ(unit->hitDirection, from) << static_cast<int>(facing);
    }
}

TEST_F(MainCharacterTest, HitWithAttackerComesFromItsSide) {
    // The unit stands at x 2 between attackers at x 3 and x 1, so the side follows from comparing
    // positions.
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_10, 2, 1, CharacterSide::Enemy);
    MainCharacter* right = Spawn(ItemID::Danh_Gan_1, 3, 1, CharacterSide::Player);
    MainCharacter* left = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    unit->GetHit(right, 1, AnimDirection::Xuong, ItemID::None, {});
    EXPECT_EQ(unit->hitDirection, Direction::Right);
    unit->GetHit(left, 1, AnimDirection::Len, ItemID::None, {});
    EXPECT_EQ(unit->hitDirection, Direction::Left);
    // The direction argument is stored apart from the side: it keeps what the last hit passed in,
    // wherever the attacker stood.
    EXPECT_EQ(unit->attackDirection, static_cast<int>(AnimDirection::Len));
}

TEST_F(MainCharacterTest, TerminalStatesRefuseChangesAndEndGameTouchesOnlyTheWinners) {
    MainCharacter* player = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    MainCharacter* enemy = Spawn(ItemID::Danh_Gan_1, 1, 5, CharacterSide::Enemy);
    StartBattle();
    EXPECT_EQ(player->GetState(), State::Start);
    // `true` means the player's side has won.
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(player->GetState(), State::Win);
    EXPECT_EQ(enemy->GetState(), State::Start) << "living enemies do not change state on a win";
    player->ChangeState(State::Start);
    EXPECT_EQ(player->GetState(), State::Win);
    // The refused change must not reach the modules either, or they would run in Start while their
    // unit stays in Win.
    for (auto* module : player->subMachines) EXPECT_EQ(module->GetState(), State::Win);
}

TEST_F(MainCharacterTest, ModuleChangeWithNoneLeavesFromItsOwnState) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    Taviron::BaseCharacter::StateInfo attack;
    attack.state = State::Attack;
    // Starts at a value the callback never writes, so Start can be found here only if the callback
    // has run.
    State left = State::MainLoop;
    Taviron::BaseCharacter::StateInfo leaving;
    leaving.state = State::Start;
    leaving.onStop.Add([&] { left = State::Start; });
    auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
    controller->notSupportStateInfos.push_back(leaving);
    StartBattle();
    // None as the state being left makes the module use the state it is in. Looking up a record
    // for None instead would skip the `onStop` of Start.
    controller->ChangeState(State::Attack, State::None);
    EXPECT_EQ(left, State::Start) << "the module's own state (Start) is the state left";
}

TEST_F(MainCharacterTest, TemplateRecordForDieIsReplacedButExtraStatesStay) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    bool templateDie = false, enteredAttack = false;
    Taviron::BaseCharacter::StateInfo die, attack;
    die.state = State::Die;
    die.onStart.Add([&] { templateDie = true; });
    attack.state = State::Attack;
    attack.onStart.Add([&] { enteredAttack = true; });
    unit->stateInfos = {die, attack};
    // Spawning has already set the unit up once. Setup runs again so that it meets the records
    // just put in: it replaces the one for Die with the unit's own and keeps the one for Attack.
    unit->Setup(ItemID::Danh_Gan_1, AnimID::Idle);
    unit->ChangeState(State::Attack);
    EXPECT_TRUE(enteredAttack);
    unit->GetHit(nullptr, 1000, AnimDirection::Len, ItemID::None, {});
    EXPECT_FALSE(templateDie);
    EXPECT_EQ(unit->GetState(), State::Die);
}

TEST_F(MainCharacterTest, PooledUnitsIgnoreBattleStart) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    // A killed unit goes back to its pool with state None, and the start of a battle must not wake
    // it there.
    unit->Kill();
    StartBattle();
    EXPECT_EQ(unit->GetState(), State::None);
}

TEST_F(MainCharacterTest, SkillHitOfZeroDoesNotInterrupt) {
    MainCharacter* unit = Spawn(ItemID::Danh_Gan_1, 1, 1, CharacterSide::Player);
    // An opponent gives the unit something to do, and the three frames after the start let its
    // controller pick a task.
    Spawn(ItemID::Danh_Gan_1, 1, 6, CharacterSide::Enemy);
    StartBattle();
    Step(3);
    auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
    Taviron::CharacterTask* running = controller->curTask;
    unit->GetHitBySkill(0, AnimDirection::Len, ItemID::None, {});
    // A hit that interrupts would queue a trigger task. The queue is checked first, then a frame
    // is run to show that the current task really goes on.
    EXPECT_TRUE(controller->triggerTasks.empty());
    Step();
    EXPECT_EQ(controller->curTask, running);
    EXPECT_EQ(unit->hitDirection, Direction::Left);
}

TEST_F(MainCharacterTest, AMissingAnimationIsLoggedOncePerTemplateAndAnimation) {
    // Broken content: records gone from the units' copies, as if the template never had them.
    const auto strip = [](MainCharacter* unit, std::initializer_list<AnimID> gone) {
        std::erase_if(unit->data->animInfos, [&](const AnimInfo& info) {
            return std::find(gone.begin(), gone.end(), info.id) != gone.end();
        });
    };
    // Two units of one template lack the same animations, yet one line for each animation is
    // expected: the log is kept per template, not per unit.
    for (float x : {1.f, 2.f})
        strip(Spawn(ItemID::Danh_Gan_1, x, 1, CharacterSide::Player),
              {AnimID::Attack, AnimID::Idle, AnimID::Run});
    // The same animation missing from another template is a separate case and gets its own line.
    strip(Spawn(ItemID::Danh_Xa_1, 3, 1, CharacterSide::Player), {AnimID::Attack});
    Spawn(ItemID::Danh_Gan_1, 2, 6, CharacterSide::Enemy);  // the same template, whole
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    StartBattle();
    Run(8);  // thousands of lookups: walking, attacking, idling between attacks
    std::map<std::string, int> lines;
    for (const std::string& line : engine::Log::Captured())
        if (line.find("Miss anim") != std::string::npos) ++lines[line];
    engine::Log::SetCapture(false);
    const std::map<std::string, int> expected = {{"Miss anim Attack in Danh_Gan_1", 1},
                                                 {"Miss anim Idle in Danh_Gan_1", 1},
                                                 {"Miss anim Run in Danh_Gan_1", 1},
                                                 {"Miss anim Attack in Danh_Xa_1", 1}};
    // Comparing the whole map catches a repeated line through its count and an unexpected one
    // through its key.
    EXPECT_EQ(lines, expected);
}
