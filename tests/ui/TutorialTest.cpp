// The tutorial on the real battle screen, frame by frame: which script a scene start runs, each
// script step by step (the veil, the lifted control and its way back, the hand, the wait for the
// action), a scene change in the middle of a script, the second battle's formation edit, and the
// health bars the first two battles hide.
#include <gtest/gtest.h>

#include "battle/GridCreator.h"
#include "battle/Slot.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "support/BattleFixture.h"
#include "ui/TutItem.h"
#include "ui/TutorialManager.h"
#include "units/CharacterHpBar.h"
#include "units/CharacterHpBarItem.h"

namespace {

struct Tutorial : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        TutorialManager::Install();
        User::Instance().SetSessionCount(0);  // the first run of the app
    }
    void TearDown() override {
        Korvel::Core::BaseScene::initTutorial = nullptr;
        BattleFixture::TearDown();
    }
    // A frame as the window draws it: the interface is laid out after every step.
    static void Frame() {
        Step();
        engine::Canvas::LayoutAndDraw(nullptr);
    }
    static void Frames(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
    }
    void Start(int level) {
        Load(level);
        engine::Canvas::LayoutAndDraw(nullptr);
        Frames(0.1f);
    }
    static TutorialManager& Tut() { return *TutorialManager::Instance(); }
    static bool VeilShown() { return Tut().blockRaycast->gameObject().activeInHierarchy(); }
    static bool HandShown() { return Tut().hand->activeSelf(); }
    static bool Lifted(const engine::Ref<engine::Button>& button) {
        return button->gameObject().parent() == &Tut().blockRaycast->gameObject();
    }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->gameObject().activeSelf(); }
    static bool Done(TutID id) { return User::Instance().IsCompletedTutID(id); }
    static void Press(const engine::Ref<engine::Button>& button) { button->Click(); }
    // What the player's drag does to the script: the saved formation changes.
    static void MoveAUnit() { GameEvent::OnDoiHinhChanged.Invoke(); }
    // The units' health bars: how many there are, and how many of them are drawn.
    struct Bars {
        size_t all = 0, drawn = 0;
    };
    static Bars CountBars() {
        Bars bars;
        for (CharacterHpBarItem* bar : Vestrel::GameCore::ILiveContent::GetAll<CharacterHpBarItem>()) {
            ++bars.all;
            const auto* back = bar->gameObject().GetComponent<engine::SpriteRenderer>();
            if (back && back->enabled() && bar->slider && bar->slider->enabled()) ++bars.drawn;
        }
        return bars;
    }
};

TEST_F(Tutorial, EachSceneStartRunsTheScriptOfItsLevelOnlyInTheFirstRunAndOnlyOnce) {
    const int bonusLevel = GridCreator::Instance().levelBonusDatas.front().level;
    const struct {
        int level;
        int sessionCount;
        TutID completed;
        bool bonus;
        TutID expected;
    } cases[] = {
        {0, 0, TutID::None, false, TutID::Level1},
        {0, 1, TutID::None, false, TutID::None},  // a second run
        {0, 0, TutID::Level1, false, TutID::None},
        {1, 0, TutID::None, false, TutID::Level2},
        {1, 0, TutID::Level2, false, TutID::None},
        {1, 2, TutID::None, false, TutID::None},
        {2, 0, TutID::None, false, TutID::None},
        {bonusLevel, 3, TutID::None, true, TutID::MergeLine},  // in any run
        {bonusLevel, 3, TutID::MergeLine, true, TutID::None},
        {bonusLevel, 3, TutID::None, false, TutID::None},  // the level itself, not its bonus board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " run " << c.sessionCount << " done "
                                        << ToString(c.completed) << " bonus " << c.bonus);
        TearDown();
        SetUp();
        User::Instance().SetSessionCount(c.sessionCount);
        if (c.completed != TutID::None) User::Instance().SetCompletedTutID(c.completed);
        GameManager::isPlayLevelBonus = c.bonus;
        Start(c.level);
        EXPECT_EQ(Tut().showingTutID, c.expected);
        EXPECT_EQ(VeilShown(), c.expected != TutID::None);
        EXPECT_EQ(GameScene::tutorialHandlesBuyButtons,
                  c.expected == TutID::Level1 || c.expected == TutID::Level2);
    }
}

TEST_F(Tutorial, TheFirstBattleBuysARangedUnitMovesAUnitAndPointsAtBattle) {
    Start(0);
    // Step 1: the dark veil, the ranged buy button lifted above it at its first-level place, the
    // hand on it; the other buy button and Battle hidden.
    ASSERT_TRUE(VeilShown());
    EXPECT_TRUE(Lifted(screen->btnBuyRange));
    EXPECT_TRUE(Shown(screen->btnBuyRange));
    EXPECT_FALSE(Shown(screen->btnBuyMeele));
    EXPECT_FALSE(Shown(screen->btnPlay));
    EXPECT_TRUE(HandShown());
    engine::GameObject* bottom = screen->btnRangePos->gameObject().parent();
    Frames(2);  // nothing moves on until the press
    EXPECT_TRUE(Lifted(screen->btnBuyRange));

    Press(screen->btnBuyRange);
    // Back under its own parent, where it was among its siblings; the unit on the tutorial's slot.
    EXPECT_EQ(screen->btnBuyRange->gameObject().parent(), bottom);
    EXPECT_FALSE(HandShown());
    const DoiHinh& formation = User::Instance().doiHinh();
    EXPECT_TRUE(formation.quanSlots.back() == (int2{0, 0}));
    Frames(0.6f);
    EXPECT_FALSE(Shown(screen->btnBuyRange));
    EXPECT_FALSE(Shown(screen->btnBuyMeele));

    // Step 3: the light veil over the board, the marked slot lit, the hand tracing the drag.
    EXPECT_TRUE(VeilShown());
    Slot* marked = nullptr;
    for (const auto& ref : Slot::allPlayerSlots)
        if (ref.get() && ref->position() == TutorialManager::kMarkedSlot) marked = ref.get();
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->highlight->activeSelf());
    EXPECT_TRUE(HandShown());
    Frames(1);
    MoveAUnit();
    Frame();
    EXPECT_FALSE(marked->highlight->activeSelf());
    EXPECT_FALSE(VeilShown());
    EXPECT_FALSE(Done(TutID::Level1));
    Frames(0.6f);
    EXPECT_TRUE(Done(TutID::Level1));
    // The hand on Battle, which is back; no veil, so it can be pressed.
    EXPECT_TRUE(Shown(screen->btnPlay));
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Tut().showingTutID, TutID::None);
    EXPECT_FALSE(Done(TutID::Level2));
}

TEST_F(Tutorial, TheSecondBattleMergesOnTheMarkedSlotAndCompletesOnlyWhenTheBattleStarts) {
    Start(1);
    ASSERT_EQ(Tut().showingTutID, TutID::Level2);
    // The first melee unit was moved onto the marked slot before the board was built.
    const DoiHinh& formation = User::Instance().doiHinh();
    EXPECT_EQ(formation.quanIDs.back(), ItemID::Danh_Gan_1);
    EXPECT_TRUE(formation.quanSlots.back() == TutorialManager::kMarkedSlot);
    EXPECT_TRUE(Lifted(screen->btnBuyMeele));
    EXPECT_FALSE(Shown(screen->btnBuyRange));
    EXPECT_FALSE(Shown(screen->btnPlay));

    Press(screen->btnBuyMeele);
    EXPECT_FALSE(Lifted(screen->btnBuyMeele));
    EXPECT_TRUE(formation.quanSlots.back() == (int2{2, 0})) << "the bought unit on the tutorial's slot";
    EXPECT_TRUE(TutorialManager::DragSource() == (int2{2, 0})) << "the hand drags the bought unit";
    Frames(0.6f);
    MoveAUnit();
    Frames(0.6f);
    EXPECT_FALSE(VeilShown());
    EXPECT_TRUE(Shown(screen->btnPlay));
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(Done(TutID::Level2)) << "leaving now must run it again";

    screen->OnStart();
    EXPECT_TRUE(Done(TutID::Level2));
    EXPECT_FALSE(HandShown());
}

TEST_F(Tutorial, ASceneChangeInTheMiddleRunsTheScriptAgainFromItsFirstStep) {
    Start(0);
    Press(screen->btnBuyRange);
    Frames(0.6f);
    ASSERT_TRUE(VeilShown());  // on the board step
    engine::Ref<TutorialManager> old;
    old = &Tut();
    Start(0);
    EXPECT_EQ(old.get(), nullptr) << "the layer went with its scene";
    EXPECT_FALSE(Done(TutID::Level1));
    EXPECT_EQ(Tut().showingTutID, TutID::Level1);
    EXPECT_TRUE(Lifted(screen->btnBuyRange)) << "the new screen's button, at the first step";
    for (const auto& ref : Slot::allPlayerSlots)
        if (ref.get()) {
            EXPECT_FALSE(ref->highlight->activeSelf());
        }
}

TEST_F(Tutorial, TheFirstBonusBoardWaitsForAPressOnTheBoard) {
    GameManager::isPlayLevelBonus = true;
    User::Instance().SetSessionCount(4);
    Start(GridCreator::Instance().levelBonusDatas.front().level);
    ASSERT_EQ(Tut().showingTutID, TutID::MergeLine);
    EXPECT_TRUE(HandShown());
    Frames(1);
    EXPECT_FALSE(Done(TutID::MergeLine));
    GameEvent::OnClickMergeline.Invoke();
    Frame();
    EXPECT_TRUE(Done(TutID::MergeLine));
    EXPECT_FALSE(VeilShown());
}

TEST_F(Tutorial, TheSecondBattlesFormationEditNeverPutsTwoUnitsOnOneSlot) {
    const struct {
        const char* name;
        DoiHinh before, after;
    } cases[] = {
        {"a new profile",
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{4, 0}, {2, 0}}},
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{4, 0}, {2, 2}}}},
        {"already there",
         {{ItemID::Danh_Gan_1, ItemID::Danh_Xa_1}, {{2, 2}, {4, 0}}},
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{4, 0}, {2, 2}}}},
        {"another unit there",
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{2, 2}, {2, 0}}},
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_1}, {{2, 2}, {2, 0}}}},
        {"no tier-one melee",
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_2}, {{4, 0}, {2, 0}}},
         {{ItemID::Danh_Xa_1, ItemID::Danh_Gan_2}, {{4, 0}, {2, 0}}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        User::Instance().doiHinh() = c.before;
        TutorialManager::PrepareLevel2Formation();
        EXPECT_EQ(User::Instance().doiHinh().quanIDs, c.after.quanIDs);
        EXPECT_EQ(User::Instance().doiHinh().quanSlots, c.after.quanSlots);
    }
}

}  // namespace

TEST_F(Tutorial, TheFirstBattleHidesEveryBarAndTheSecondFromItsPurchaseToItsStart) {
    // The first battle: hidden from the first step, the bought unit's too, through the battle.
    Start(0);
    const size_t before = CountBars().all;
    ASSERT_GT(before, 0u);
    EXPECT_EQ(CountBars().drawn, 0u);
    Press(screen->btnBuyRange);
    Frames(0.6f);
    EXPECT_EQ(CountBars().all, before + 1);
    EXPECT_EQ(CountBars().drawn, 0u) << "a bar made while they are hidden starts hidden";
    MoveAUnit();
    Frames(0.6f);
    screen->OnStart();
    Frames(0.5f);
    EXPECT_EQ(CountBars().drawn, 0u);

    // The second: drawn until its unit is bought, hidden until its battle starts, then all drawn.
    Start(1);
    ASSERT_EQ(Tut().showingTutID, TutID::Level2);
    EXPECT_EQ(CountBars().drawn, CountBars().all) << "the scene after a hiding one draws its bars";
    engine::Log::SetCapture(true);
    Press(screen->btnBuyMeele);
    Frames(0.1f);
    EXPECT_EQ(CountBars().drawn, 0u);
    EXPECT_TRUE(engine::Log::Contains("++++++++++++++++++++++++++ " + std::to_string(CountBars().all)));
    engine::Log::SetCapture(false);
    Frames(0.6f);
    MoveAUnit();
    Frames(0.6f);
    EXPECT_EQ(CountBars().drawn, 0u);
    screen->OnStart();
    const Bars atStart = CountBars();
    EXPECT_GT(atStart.all, 0u);
    EXPECT_EQ(atStart.drawn, atStart.all);
}
