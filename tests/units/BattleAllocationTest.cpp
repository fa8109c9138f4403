// Counts every allocation of this test program, to show that a battle in its steady state (units
// walking, fighting, being hit, dying back into their pools) makes no allocation in a frame.
#include "support/CountingAllocator.h"

#include "support/Armies.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "UnitFixture.h"
#include "core/ContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "data/ItemID.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "units/BaseCharacterController.h"
#include "units/CharacterStunTask.h"
#include "units/DmgItem.h"
#include "units/NumberUtils.h"
#include "units/SKill_Ice_Hit.h"
#include "units/SkillCAB.h"
#include "units/SkillGUN.h"
#include "units/SkillTemplates.h"
#include "units/Skill_BALL.h"

using Vestrel::GameCore::ContentPoolable;

namespace {
struct BattleAllocation : UnitFixture {};
// With the damage numbers, the bars and the pictures of projectiles and effects.
struct DrawnBattle : UnitFixture {
    UnitTemplates::Options Options() const override { return {false, true}; }
};

// The four opening skills as the battle screen casts them on this board (columns at x 0.2 + 1.4 c,
// enemy rows at y 5, 6.2 and 7.4), inside walls for the ball, with half the enemies frozen.
void CastSkills() {
    auto& walls = engine::GameObject::Create("MapCollider");
    walls.tag = Skill_BALL::kWallTag;
    const std::pair<engine::Vec3, engine::Vec2> sides[] = {
        {{-1.1f, 4, 0}, {1, 11}}, {{7.1f, 4, 0}, {1, 11}}, {{3, 9, 0}, {9, 1}}};
    for (const auto& [at, size] : sides) {
        auto& wall = engine::GameObject::Create("Wall", &walls);
        wall.tag = Skill_BALL::kWallTag;
        wall.layer = PhysicsLayers::Skill;
        wall.transform().localPosition = at;
        wall.AddComponent<engine::BoxCollider2D>().size = size;
    }
    SkillTemplates::Stock(15);
    float wait = 1;
    if (auto* cab = dynamic_cast<SkillCAB*>(ContentPoolable::Emit(ItemID::CAB, {-3, 5, 0})))
        cab->SetData(25, wait);
    if (auto* gun = dynamic_cast<SkillGUN*>(ContentPoolable::Emit(ItemID::GUN, {-3, -4.5f, 0})))
        gun->SetData(200, {3, 5.45f, 0}, wait);
    if (auto* ball = dynamic_cast<Skill_BALL*>(ContentPoolable::Emit(ItemID::BALL, {0.2f, -6, 0})))
        ball->SetData(150, {7.8f, 5, 0}, wait);
    if (auto* strike =
            dynamic_cast<SKill_Ice_Hit*>(ContentPoolable::Emit(ItemID::Skill_ICE_Hit, {-3, 6.5f, 0})))
        strike->SetData(10);
    int frozen = 0;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>())
        if (unit->characterSide == CharacterSide::Enemy && frozen++ % 2 == 0)
            if (auto* controller = unit->GetModule<Taviron::BaseCharacterController>())
                controller->AddTriggerTask(controller->stunTask);
}
}  // namespace

// A drawn battle renders every damage number before it starts (a number first met mid-battle is
// a text to rasterise): the skills' numbers from SkillTemplates::Damages, the units' from their
// attack and the share of it a special attack strikes with. Every number the fight shows must be
// one of those.
TEST_F(DrawnBattle, EveryDamageNumberShownIsOneTheBattleRendersBeforeItStarts) {
    SpawnArmies(true);
    std::set<std::string> rendered;
    const auto add = [&rendered](int dmg) { rendered.insert(NumberUtils::ToKMB(-dmg)); };
    std::vector<int> damages;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>())
        unit->AttackDamages(damages);
    // As CastSkills casts them.
    const std::pair<ItemID, int> skills[] = {{ItemID::CAB, 25}, {ItemID::GUN, 200}, {ItemID::BALL, 150}};
    for (const auto& [skill, dmg] : skills) SkillTemplates::Damages(skill, dmg, damages);
    for (int dmg : damages) add(dmg);
    add(10);  // the frost

    CastSkills();
    StartBattle();
    std::set<std::string> shown;
    for (int frame = 0; frame < 12 * 60 && deaths[0] < 15 && deaths[1] < 15; ++frame) {
        Step();
        for (DmgItem* number : Vestrel::GameCore::ILiveContent::GetAll<DmgItem>())
            if (number->showing && number->txtValue) shown.insert(number->txtValue->text);
    }
    EXPECT_GT(shown.size(), 5u) << "the skills and the special attacks struck";
    for (const std::string& text : shown)
        EXPECT_TRUE(rendered.count(text)) << text << " was not rendered before";
}

TEST_F(BattleAllocation, TheOpeningSkillsAllocateNothingAfterTheFirstSecond) {
    SpawnArmies();
    CastSkills();
    StartBattle();
    Run(1);
    const size_t before = AllocationCount();
    TraceAllocations(true);
    int frames = 0;
    while (frames < 10 * 60 && deaths[0] < 15 && deaths[1] < 15) {
        Step();
        ++frames;
    }
    TraceAllocations(false);
    EXPECT_EQ(AllocationCount() - before, 0u) << "over " << frames << " frames";
    EXPECT_GT(deaths[1], 0) << "the skills and the fight killed enemies";
}

TEST_F(BattleAllocation, SteadyFramesOfAFullBattleDoNotAllocate) {
    struct Case {
        const char* name;
        float skippedSeconds, measuredSeconds;
        int measuredBattle;  // counted on this test's registry, the first battle being 0
        bool specials;
    };
    // A first battle on a fresh registry runs on what its units stock as it starts (the case comes
    // first, so nothing ran on the registry before it). Then the same stretch of the same battle
    // twice: the first grows every pool and list to that stretch's peak, the second runs on them.
    // The special attackers' first battle comes after battles without them: their projectiles,
    // beams and blasts start from what the battle stocks.
    const Case cases[] = {{"a first battle after its first second", 1, 20, 0, false},
                          {"the thick of the fight, units dying", 4, 10, 1, false},
                          {"every special attacker, a first battle of them", 1, 20, 0, true}};
    for (const Case& c : cases)
        for (int battle = 0; battle <= c.measuredBattle; ++battle) {
            ILiveContentPoolable::KillEverything();
            Step();
            engine::Random::Seed(7);
            deaths[0] = deaths[1] = 0;
            SpawnArmies(c.specials);
            StartBattle();
            Run(c.skippedSeconds);
            const size_t before = AllocationCount();
            TraceAllocations(true);
            int frames = 0;
            while (frames < c.measuredSeconds * 60 && deaths[0] < 15 && deaths[1] < 15) {
                Step();
                ++frames;
            }
            TraceAllocations(false);
            if (battle < c.measuredBattle) continue;
            EXPECT_EQ(AllocationCount() - before, 0u) << c.name << " over " << frames << " frames";
            EXPECT_GT(deaths[0] + deaths[1], 0) << c.name << ": units died in the stretch";
        }
}
