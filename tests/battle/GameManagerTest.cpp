/*
 * Drives the battle scene through GameManager: fitting the camera to the screen, the level strip,
 * the change of states, who wins, what is paid, and what follows the end of a battle. Most tests
 * load a scene, set the state or kill units directly, and read the outcome from the manager, the
 * screen, the profile and the listeners on GameEvent. Profile values, the screen's fallback size,
 * PopupDoor::open and the event listeners are shared beyond one scene, so the order of setting,
 * loading and restoring them matters.
 */
#include <set>
#include <vector>

#include "battle/BattleScreenUi.h"
#include "battle/BoardGeometry.h"
#include "battle/GridCreator.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/Screen.h"
#include "support/BattleFixture.h"

// A long shape is much taller than wide (2520 / 1080 is about 2.33), a tablet squarer (2048 / 1536
// is about 1.33), and 960 / 540, about 1.78, is neither. A size of 0 x 0 must also give neither.
TEST(GameManagerScreen, LongAndTabletShapes) {
    const struct {
        int width, height;
        bool longScene, tablet;
    } cases[] = {
        {540, 960, false, false},  {1080, 2520, true, false}, {720, 1680, true, false},
        {1536, 2048, false, true}, {768, 1024, false, true},  {0, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::IsLongScene(c.width, c.height), c.longScene) << c.width << "x" << c.height;
        EXPECT_EQ(GameManager::IsTablet(c.width, c.height), c.tablet) << c.width << "x" << c.height;
    }
}

TEST_F(BattleFixture, TheCameraShowsTheWholeBoardOnEveryScreenShape) {
    const struct {
        int width, height;
        float size;  // the camera's half height; 0: enlarged just enough for the board's width
    } cases[] = {
        {540, 960, BattleScreenUi::EditorCameraSize(540, 960)},  // the scene's own, fitting the screen
        {1080, 2520, 12},
        {768, 1024, 9},
        {1080, 2340, 0},
        {720, 1600, 0}};
    for (const auto& c : cases) {
        // Set before the load, because the camera is fitted to the screen as the scene starts.
        engine::Screen::SetFallbackSize(c.width, c.height);
        Load();
        const float size = manager->mainCamera->orthographicSize;
        // Shapes marked 0 have no fixed size to compare with; for them only the width check below
        // applies.
        if (c.size > 0) {
            EXPECT_FLOAT_EQ(size, c.size) << c.width << "x" << c.height;
        }
        // The visible width is twice the half height times the aspect: size 12 on 1080 x 2520
        // shows 24 x 1080 / 2520, about 10.3 units.
        EXPECT_GE(manager->mainCamera->WorldView().w, BoardGeometry::kColumns * BoardGeometry::kSlotSize)
            << c.width << "x" << c.height;
        engine::SceneManager::UnloadAll();
    }
    // The fallback size is static, so it goes back to the one the other tests expect.
    engine::Screen::SetFallbackSize(540, 960);
}

// For each shape one scene is loaded at that size and its camera noted; another is loaded at 540 x
// 960 and then resized. Both cameras must agree in size and height. The last shape equals the
// starting one, so there the resize changes nothing.
TEST_F(BattleFixture, AResizedWindowRefitsTheCameraAsAFreshSceneWouldFitIt) {
    const std::pair<int, int> shapes[] = {{768, 1024}, {1080, 2340}, {540, 960}};
    for (const auto& [width, height] : shapes) {
        engine::Screen::SetFallbackSize(width, height);
        Load();
        const float fresh = manager->mainCamera->orthographicSize;
        const float freshY = manager->mainCamera->transform().position().y;
        engine::SceneManager::UnloadAll();

        engine::Screen::SetFallbackSize(540, 960);
        Load();
        engine::Screen::SetFallbackSize(width, height);
        // One frame is enough for the manager to notice the new size.
        Step();
        EXPECT_FLOAT_EQ(manager->mainCamera->orthographicSize, fresh) << width << "x" << height;
        EXPECT_FLOAT_EQ(manager->mainCamera->transform().position().y, freshY) << width << "x" << height;
        engine::SceneManager::UnloadAll();
    }
    engine::Screen::SetFallbackSize(540, 960);
}

TEST_F(BattleFixture, SceneStartIsPrepareWithTheStripAtTheCurrentLevel) {
    // Levels count from 0 while the label counts from 1: level 2 fills dots 0 and 1, plays dot 2
    // and reads LEVEL 3.
    Load(2);
    EXPECT_EQ(manager->state(), GameState::Prepare);
    EXPECT_EQ(manager->soLevelsInMap, 7);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Dot(i), screen->completedNote) << i;
    EXPECT_EQ(Dot(2), screen->playingNote);
    // Level 4 (shown 5) is the page's first boss level.
    EXPECT_EQ(Dot(4), screen->bossNote);
    EXPECT_TRUE(BossShown(4));
    // the boss is an enemy and wears the enemy colourway there, not the player's look
    const LevelData* boss = GridCreator::Instance().GetBossLevelData(4);
    ASSERT_NE(boss, nullptr);
    const std::string unit = ToString(*DoiHinh::StrongestID(boss->doiHinh.quanIDs));
    EXPECT_EQ(screen->bossesIcon[4]->picture, "art/icons/units/" + unit + "_enemy.svg");
    EXPECT_EQ(Dot(5), screen->nextNote);
    EXPECT_FALSE(BossShown(5));
    EXPECT_EQ(screen->txtLevel->text, "LEVEL 3");
}

// The listener on OnGameStateChanged takes a snapshot of the other effects at the moment of each
// announcement, so the test sees not just that they happen but that they happen first.
TEST_F(BattleFixture, EveryStateIsAnnouncedAfterItsSideEffects) {
    Load();
    struct Seen {
        GameState state;
        int endGames;
        bool mouseListened;
    };
    std::vector<Seen> seen;
    int endGames = 0;
    GameEvent::OnEndGame.Add([&](bool) { ++endGames; });
    GameEvent::OnGameStateChanged.Add([&](GameState s) {
        seen.push_back({s, endGames, GameEvent::OnMouseDown.Count() > 0});
    });
    // An empty listener, there only to be counted: it survives Popup and Prepare and must be gone
    // by the time Playing is announced.
    GameEvent::OnMouseDown.Add([] {});

    // The end-of-game count rises to 1 with Win and stays there for the Popup after it, so only
    // the result itself raises OnEndGame.
    const struct {
        GameState to;
        int endGamesBefore;
        bool mouseListened;
    } steps[] = {
        {GameState::Popup, 0, true}, {GameState::Prepare, 0, true}, {GameState::Playing, 0, false},
        {GameState::Win, 1, false},  {GameState::Popup, 1, false},
    };
    for (const auto& step : steps) manager->SetState(step.to);
    // Requires one announcement for each SetState, which also keeps the index into `steps` within
    // range below.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].state, steps[i].to) << i;
        EXPECT_EQ(seen[i].endGames, steps[i].endGamesBefore)
            << i << ": OnEndGame is raised before the announcement";
        EXPECT_EQ(seen[i].mouseListened, steps[i].mouseListened) << i;
    }
    manager->SetState(GameState::Popup);
    EXPECT_EQ(seen.back().state, GameState::Popup) << "a write of the same value is announced too";
}

TEST_F(BattleFixture, TheFirstDeathThatEmptiesASideDecides) {
    Load(1);
    std::vector<bool> ends;
    GameEvent::OnEndGame.Add([&](bool win) { ends.push_back(win); });
    const std::vector<MainCharacter*> enemies = Units(CharacterSide::Enemy);
    const std::vector<MainCharacter*> players = Units(CharacterSide::Player);
    ASSERT_EQ(enemies.size(), 2u) << "level 2 has two enemies";
    ASSERT_EQ(players.size(), 2u) << "a new profile has two units";

    // The event is raised by hand with no unit dead, to show that in Prepare it is ignored.
    GameEvent::OnCharacterDie.Invoke(CharacterSide::Enemy);
    EXPECT_EQ(manager->state(), GameState::Prepare) << "deaths before the battle decide nothing";
    manager->SetState(GameState::Playing);
    Kill(*enemies[0]);
    EXPECT_EQ(manager->state(), GameState::Playing) << "the enemy still has a living unit";
    Kill(*players[0]);
    EXPECT_EQ(manager->state(), GameState::Playing) << "so has the player";

    // Both sides' last units fall in one frame: the enemy's death is processed first.
    Kill(*enemies[1]);
    Kill(*players[1]);
    EXPECT_EQ(manager->state(), GameState::Win);
    // A single entry: the player's last death, coming after the win, neither raises a second end
    // nor turns the result.
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(GameManager::isWinning);
}

// The reverse order of the test above: the enemies fall too, but only after the loss has been
// decided.
TEST_F(BattleFixture, PlayerSideEmptiedFirstLoses) {
    Load();
    manager->SetState(GameState::Playing);
    for (MainCharacter* unit : Units(CharacterSide::Player)) Kill(*unit);
    for (MainCharacter* unit : Units(CharacterSide::Enemy)) Kill(*unit);
    EXPECT_EQ(manager->state(), GameState::Lose);
    EXPECT_FALSE(GameManager::isWinning);
}

TEST_F(BattleFixture, ABattleWithAnEmptySideEndsAtOnce) {
    // Before, the end was only looked for when a unit died: with nobody to die the battle ran on.
    const struct {
        const char* what;
        bool emptyEnemies, emptyPlayers;
        GameState end;
    } cases[] = {
        {"a level without enemies is won at once", true, false, GameState::Win},
        {"a board without player units is lost at once", false, true, GameState::Lose},
        {"with both sides empty the enemy's is looked at first", true, true, GameState::Win},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        std::vector<bool> ends;
        GameEvent::OnEndGame.Add([&](bool win) { ends.push_back(win); });
        // These units die while the state is still Prepare, so their deaths decide nothing and the
        // empty side is first noticed when the battle starts.
        if (c.emptyEnemies)
            for (MainCharacter* unit : Units(CharacterSide::Enemy)) Kill(*unit);
        if (c.emptyPlayers)
            for (MainCharacter* unit : Units(CharacterSide::Player)) Kill(*unit);
        Run(2);  // the dead leave the board
        ASSERT_EQ(manager->state(), GameState::Prepare);
        screen->OnStart();
        EXPECT_EQ(manager->state(), c.end) << "in the frame the Battle button was pressed";
        EXPECT_EQ(ends, std::vector<bool>{c.end == GameState::Win});
        // Runs past the delayed end of the battle, where a second decision would show up as
        // another entry.
        Run(GameManager::kEndDelay + 0.1f);
        EXPECT_EQ(ends.size(), 1u) << "decided once";
        engine::SceneManager::UnloadAll();
        // The listener holds a reference to this round's `ends`, so it must be removed before the
        // next round begins.
        GameEvent::ClearDelegates();
    }
}

TEST_F(BattleFixture, AUnitAtNoHitPointsIsNotLivingBeforeItsDieTaskRemovesIt) {
    Load();
    manager->SetState(GameState::Playing);
    const std::vector<MainCharacter*> players = Units(CharacterSide::Player);
    Kill(*players[0]);
    // No frame runs between this write and the check, so the loss has to follow from the hit
    // points reaching 0 while the unit still stands on the board.
    players[1]->data->hp = 0;
    EXPECT_EQ(manager->state(), GameState::Lose);
    EXPECT_FALSE(GameManager::HasLivingUnit(CharacterSide::Player));
    EXPECT_TRUE(GameManager::HasLivingUnit(CharacterSide::Enemy));
}

// With N = level + 1 the least rewards fit 500 x N + 800 for a win and 200 x N + 800 for a loss:
// winning level 10 gives 5500 + 800 = 6300, losing level 5 gives 1200 + 800 = 2000. The random
// part comes on top, up to 400 or, from level 11, up to 900.
TEST_F(BattleFixture, LevelRewards) {
    const struct {
        int level;
        bool win;
        int nextLevel, least, most;
    } cases[] = {
        {0, true, 1, 1300, 1300},                              // no random part before level 5
        {3, true, 4, 2800, 2800},   {4, true, 5, 3300, 3700},  // N = 5 gets 100 x (0..4)
        {10, true, 11, 6300, 6700},                            // maxValue from L = 10 is 5
        {11, true, 12, 6800, 7700},                            // from L = 11 it is 10
        {3, false, 3, 1600, 1600},  {5, false, 5, 2000, 2400},
    };
    Load();
    for (const auto& c : cases) {
        std::set<int> rewards;
        // The random part is drawn anew each time; 200 draws make it very unlikely that the least
        // or the greatest value is missed.
        for (int draw = 0; draw < 200; ++draw) {
            // A win moves the level on, so it is set back before every draw.
            User::Instance().Set(ItemID::PlayingLevel, c.level);
            manager->PayLevelReward(c.win);
            EXPECT_EQ(Level(), c.nextLevel) << c.level;
            EXPECT_EQ(manager->reward % 100, 0);
            rewards.insert(manager->reward);
        }
        // A std::set is sorted, so its first and last elements are the least and greatest reward
        // seen.
        EXPECT_EQ(*rewards.begin(), c.least) << c.level << (c.win ? " win" : " lose");
        EXPECT_EQ(*rewards.rbegin(), c.most) << c.level << (c.win ? " win" : " lose");
    }
}

TEST_F(BattleFixture, BonusLevelRewardsLeaveTheLevel) {
    Load();
    for (const bool win : {true, false}) {
        std::set<int> rewards;
        // OnLevelBonusEnd takes no argument; the outcome reaches it through this static flag.
        GameManager::isWinning = win;
        for (int draw = 0; draw < 300; ++draw) {
            User::Instance().Set(ItemID::PlayingLevel, 12);
            manager->OnLevelBonusEnd();
            rewards.insert(manager->reward);
        }
        EXPECT_EQ(Level(), 12);
        EXPECT_EQ(*rewards.begin(), win ? 13600 : 3400);
        EXPECT_EQ(*rewards.rbegin(), win ? 13600 + 1800 : 3400 + 400);
        // Ten different sums over a range of 1800 mean steps of 200 for a win, and five over 400
        // mean steps of 100 for a loss, if the steps are even.
        EXPECT_EQ(rewards.size(), win ? 10u : 5u);
    }
}

TEST_F(BattleFixture, AWinThatCompletesAPageTurnsTheMapAndTheStrip) {
    // The map index wraps round after the sixth map: 4 goes on to 5, but 5 returns to 0.
    const struct { int mapIndexBefore, mapIndexAfter; } cases[] = {{0, 1}, {4, 5}, {5, 0}};
    for (const auto& c : cases) {
        // Level 6 is the last of the first seven-level page, so a win leads to level 7, which is
        // dot 0 of the next page.
        Load(6);
        User::Instance().SetMapIndex(c.mapIndexBefore);
        User::Instance().SetSpriteBossIndex(0);
        manager->PayLevelReward(true);
        EXPECT_EQ(Level(), 7);
        EXPECT_EQ(User::Instance().MapIndex(), c.mapIndexAfter) << c.mapIndexBefore;
        EXPECT_EQ(User::Instance().SpriteBossIndex(), 1);
        EXPECT_EQ(Dot(0), screen->playingNote) << "the new page starts at dot 0";
        for (int i = 1; i < 7; ++i) EXPECT_EQ(Dot(i), screen->nextNote) << i;
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(BattleFixture, AWinInsideAPageMarksTheDotDone) {
    Load(2);
    manager->PayLevelReward(true);
    EXPECT_EQ(Dot(2), screen->completedNote);
    EXPECT_EQ(Dot(3), screen->playingNote);
    EXPECT_EQ(User::Instance().MapIndex(), 0);
    // The label is rewritten after the win without reloading the scene; the next level, 3, is
    // shown as 4.
    EXPECT_EQ(screen->txtLevel->text, "Level 4");
}

TEST_F(BattleFixture, BossIconsFollowTheCompletedPages) {
    // Page 1 covers levels 7 to 13: level 9 (dot 2) is a boss level.
    User::Instance().SetSpriteBossIndex(1);
    Load(7);
    // Dot i of this page stands for level 7 + i, so each icon is checked against whether that
    // level has boss data.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(BossShown(i), GridCreator::Instance().GetBossLevelData(7 + i) != nullptr) << i;
    EXPECT_TRUE(BossShown(2));
}

TEST_F(BattleFixture, EndOfBattleWaitsThenAdvancesSweepsAndOpensTheSpin) {
    Load(0);
    std::vector<std::pair<bool, int>> spins;
    // Keeps only spin requests, so another kind of popup would not upset the count.
    PopupDoor::open = [&spins](const PopupRequest& request) {
        if (const auto* spin = std::get_if<SpinRequest>(&request))
            spins.emplace_back(spin->isWin, spin->reward);
    };
    const int gold = User::Instance()[ItemID::Gold];
    manager->SetState(GameState::Playing);
    for (MainCharacter* enemy : Units(CharacterSide::Enemy)) Kill(*enemy);
    ASSERT_EQ(manager->state(), GameState::Win);
    Run(3.4f);
    EXPECT_EQ(Level(), 0) << "nothing changes before 3.5 s";
    EXPECT_TRUE(spins.empty());
    // Brings the total to 3.6 s, just past the delay; 1300 is the fixed reward for winning level
    // 0.
    Run(0.2f);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(spins, (std::vector<std::pair<bool, int>>{{true, 1300}}))
        << "the spin gets the win and the reward";
    EXPECT_EQ(User::Instance()[ItemID::Gold], gold) << "the spin pays, not the board";
    EXPECT_TRUE(Units(CharacterSide::Player).empty()) << "every live unit is swept";
    EXPECT_FALSE(screen->btnShop->gameObject().activeSelf());
    // Another second passes to show that the manager is still the same object, so nothing has
    // reloaded the scene.
    Run(1);
    EXPECT_EQ(GameManager::Instance(), manager) << "no reload from the board any more";
    // The callback refers to the local `spins`, so it is taken out before that goes away.
    PopupDoor::open = nullptr;
}

TEST_F(BattleFixture, TheEndOfABattlePlaysItsStingWhichTheSoundSwitchSilences) {
    SoundManager sound;  // the game's sound player for this test, silent
    double now = 0;      // each battle's sting has long ended before the next
    engine::SoundPlayer::Config config;
    config.silent = true;
    config.clock = [&now] { return now; };
    sound.player().Init(config);
    const struct { bool win, soundOn; } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        // The player reads this clock instead of real time, so ten seconds pass between battles
        // without waiting.
        now += 10;
        User::Instance().SetEnableSound(c.soundOn);
        // The play counts add up over all cases, so each case compares with the count from before
        // its own battle.
        const int wins = sound.player().TimesPlayed("Win"), losses = sound.player().TimesPlayed("Lose");
        Load();
        manager->SetState(GameState::Playing);
        for (MainCharacter* unit : Units(c.win ? CharacterSide::Enemy : CharacterSide::Player)) Kill(*unit);
        ASSERT_EQ(manager->state(), c.win ? GameState::Win : GameState::Lose);
        EXPECT_EQ(sound.player().TimesPlayed("Win") - wins, c.win ? 1 : 0);
        EXPECT_EQ(sound.player().TimesPlayed("Lose") - losses, c.win ? 0 : 1);
        // Switching sound off sets the volume to 0 but does not stop the sting from being played,
        // which is why the count rises in the last case too.
        EXPECT_EQ(sound.player().SoundVolume(), c.soundOn ? 1.f : 0.f) << "switched off, it plays unheard";
        engine::SceneManager::UnloadAll();
    }
    User::Instance().SetEnableSound(true);
}
