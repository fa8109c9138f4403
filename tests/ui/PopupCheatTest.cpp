// The developer panel's jumps on the real battle scene: the bounded indices (themes, units, the
// skill table's wrap), the camera's steps, spawning into the saved formation, clearing either side
// (the last enemy cleared wins), a theme reloading the scene, a skill unlocked.
#include <gtest/gtest.h>

#include "RewardPopupFixture.h"
#include "battle/GameManager.h"
#include "core/GameEvent.h"
#include "data/CharacterDataManager.h"
#include "profile/SkillTable.h"
#include "ui/PopupCheat.h"

#if ML_DEVELOPER

namespace {

// Clicks the developer panel's buttons, or calls its functions directly, and reads the effect back
// from the panel's fields, the camera, the saved formation and the battle's state. SetUp opens the
// panel over the scene and runs half a second, so a test begins with it shown and `panel` set.
// That pointer comes from the popup manager and has to be fetched again after a scene reload.
// Several checks follow a press with no frame in between, so those effects must be complete when
// the click returns.
struct Cheat : RewardPopupFixture {
    PopupCheat* panel = nullptr;
    void SetUp() override {
        RewardPopupFixture::SetUp();
        PopupDoor::Open(PopupID::PopupCheat);
        Run(0.5f);
        panel = dynamic_cast<PopupCheat*>(manager->GetPopup(PopupID::PopupCheat));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->shown());
    }
    static void Press(const engine::Ref<engine::Button>& button) { button->Click(); }
    static size_t Live(CharacterSide side) { return Units(side).size(); }
};

TEST_F(Cheat, IndicesStayInTheirRangesAndTheSkillTableWraps) {
    // The limits come from the loaded tables, so adding a tier or a skill row moves the expected
    // ends along with it.
    const int melees = static_cast<int>(CharacterDataManager::Instance().meelesMergerOrder.size());
    const int skills = static_cast<int>(SkillTable::dictSkillsInfo.size());
    const struct {
        const char* name;
        std::function<void(PopupCheat&)> setUp;
        const engine::Ref<engine::Button>& button;
        std::function<int(const PopupCheat&)> read;
        int expected;
    } cases[] = {
        {"theme up from 2", [](PopupCheat& c) { c.themeNumber = 2; }, panel->btnTangTheme,
         [](const PopupCheat& c) { return c.themeNumber; }, 2},
        {"theme down from 0", [](PopupCheat& c) { c.themeNumber = 0; }, panel->btnGiamTheme,
         [](const PopupCheat& c) { return c.themeNumber; }, 0},
        {"theme up from 1", [](PopupCheat& c) { c.themeNumber = 1; }, panel->btnTangTheme,
         [](const PopupCheat& c) { return c.themeNumber; }, 2},
        {"melee past the top tier", [melees](PopupCheat& c) { c.meleeIdx = melees - 1; },
         panel->btnNextIdMelee, [](const PopupCheat& c) { return c.meleeIdx; }, melees - 1},
        {"ranged below the first", [](PopupCheat& c) { c.rangerIdx = 0; }, panel->btnPreIdRanger,
         [](const PopupCheat& c) { return c.rangerIdx; }, 0},
        {"skill right on the last row", [skills](PopupCheat& c) { c.SetSkillIndex(skills - 1); },
         panel->btnSkillRight, [](const PopupCheat& c) { return c.SkillIndex(); }, 0},
        {"skill left on the first row", [](PopupCheat& c) { c.SetSkillIndex(0); }, panel->btnSkillLeft,
         [](const PopupCheat& c) { return c.SkillIndex(); }, 0},
        {"skill right", [](PopupCheat& c) { c.SetSkillIndex(1); }, panel->btnSkillRight,
         [](const PopupCheat& c) { return c.SkillIndex(); }, 2},
    };
    // Every case sets its own start before the press, so none depends on the one before it. The
    // theme stops at 0 and at 2, while the skill index wraps only to the right: from skills - 1 it
    // goes to 0, but left from 0 stays at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*panel);
        Press(c.button);
        EXPECT_EQ(c.read(*panel), c.expected);
    }
    // Relies on the last case, which moves the skill index from 1 to 2; a case added after it
    // could change the row this label names.
    EXPECT_EQ(panel->txtUnlockSkill->text, ToString(SkillTable::dictSkillsInfo[2].id));
}

TEST_F(Cheat, TheCameraStepsByATenthRoundedToOneDecimal) {
    const struct {
        float size, step, expected;
    } cases[] = {
        {5, 0.1f, 5.1f}, {5.1f, -0.1f, 5}, {9.6f, 0.1f, 9.7f}, {0.1f, -0.1f, 0}, {5.04f, 0.1f, 5.1f}};
    // The 5.04 row is the one that needs the rounding: 5.04 + 0.1 is 5.14, which becomes 5.1.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PopupCheat::SteppedSize(c.size, c.step), c.expected) << c.size;

    engine::Camera* camera = screen->GameCamera.get();
    ASSERT_NE(camera, nullptr);
    // A known start makes the presses traceable: 8 goes up to 8.1, then down twice through 8.0 to
    // 7.9.
    camera->orthographicSize = 8;
    Press(panel->btnTangSizeCam);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.1f);
    EXPECT_EQ(panel->txtSizeCam->text, "8.1");
    Press(panel->btnGiamSizeCam);
    Press(panel->btnGiamSizeCam);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.9f);
}

TEST_F(Cheat, ASpawnedUnitStandsOnAFreeSlotAndIsKeptInTheFormation) {
    const auto& order = CharacterDataManager::Instance().rangesMergerOrder;
    ASSERT_GE(order.size(), 3u);
    panel->rangerIdx = 2;
    const size_t before = User::Instance().doiHinh().quanIDs.size();
    const size_t live = Live(CharacterSide::Player);
    Press(panel->btnSpawnRanger);
    // Held by reference, so the size read after the filling loop below includes the units it adds.
    const DoiHinh& formation = User::Instance().doiHinh();
    ASSERT_EQ(formation.quanIDs.size(), before + 1);
    EXPECT_EQ(formation.quanIDs.back(), order[2].id);
    // The new unit is at the back of both lists, and its slot value may occur only once, or two
    // units would share a place.
    EXPECT_EQ(std::count(formation.quanSlots.begin(), formation.quanSlots.end(), formation.quanSlots.back()),
              1)
        << "a slot of its own";
    EXPECT_EQ(Live(CharacterSide::Player), live + 1);

    // A full board takes no more and keeps its formation.
    while (PopupCheat::SpawnPlayerUnit(order[0].id)) {
    }
    // The loop above ends when SpawnPlayerUnit returns false. The press that follows uses the
    // melee button, so the limit is checked for the other kind of unit too.
    const size_t full = formation.quanIDs.size();
    EXPECT_EQ(full, 15u);
    Press(panel->btnSpawnMelee);
    EXPECT_EQ(formation.quanIDs.size(), full);
}

TEST_F(Cheat, ClearingTheLastEnemyWinsAndClearingMineEmptiesTheFormation) {
    // Without a living enemy the clearing would prove nothing.
    ASSERT_GT(Live(CharacterSide::Enemy), 0u);
    Press(panel->btnClearEnemy);
    EXPECT_EQ(Live(CharacterSide::Enemy), 0u);
    EXPECT_EQ(GameManager::Instance()->state(), GameState::Win);

    ASSERT_GT(Live(CharacterSide::Player), 0u);
    // Runs after the win, on a battle already decided. Ids and slots describe the same units, so
    // both lists must empty together.
    PopupCheat::ClearQuanMinh();
    EXPECT_EQ(Live(CharacterSide::Player), 0u);
    EXPECT_TRUE(User::Instance().doiHinh().quanIDs.empty());
    EXPECT_TRUE(User::Instance().doiHinh().quanSlots.empty());
    EXPECT_TRUE(GameManager::Instance()->canMergeFxList.empty());
}

TEST_F(Cheat, AThemeReloadsTheSceneOnItsMapAndASkillUnlocks) {
    panel->themeNumber = 2;
    const int loaded = loads;
    Press(panel->btnSelectTheme);
    Run(0.1f);
    EXPECT_EQ(User::Instance().MapIndex(), 2);
    EXPECT_EQ(loads, loaded + 1);

    PopupDoor::Open(PopupID::PopupCheat);
    Run(0.5f);
    panel = dynamic_cast<PopupCheat*>(manager->GetPopup(PopupID::PopupCheat));
    ASSERT_NE(panel, nullptr);
    panel->SetSkillIndex(3);
    const ItemID skill = SkillTable::dictSkillsInfo[3].id;
    // The skill must start locked, or the final check would pass without the press doing anything.
    ASSERT_FALSE(User::Instance().GetSkill(skill)->Unlocked());
    Press(panel->unlockSkill);
    EXPECT_TRUE(User::Instance().GetSkill(skill)->Unlocked());
}

TEST_F(Cheat, FightStartsTheBattleOnceAndItsCloseDoesNotStopIt) {
    Press(panel->btnFight);
    Run(1);  // the panel's close is over
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(GameManager::Instance()->state(), GameState::Playing) << "the close handed the board back";
    EXPECT_FALSE(screen->btnCheat->gameObject().activeSelf()) << "no panel to open mid-battle";
    int starts = 0;
    // Added once the battle is running, so it counts only what the direct OnFight call raises.
    GameEvent::OnStartGame.Add([&starts] { ++starts; });
    panel->OnFight();
    EXPECT_EQ(starts, 0) << "a running battle is not started again";
}

}  // namespace

#endif
