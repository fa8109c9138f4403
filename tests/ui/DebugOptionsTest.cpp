// The debug console's options on the real battle scene, used by name through the console as its
// widgets use them (no window, nothing drawn): gold, ad removal, the interface switch, spawning the
// chosen unit, every hero unlocked, a battle ended once however often it is asked, the level jumps
// within their bounds, and the board's figures.
#include <gtest/gtest.h>

#include "RewardPopupFixture.h"
#include "battle/GameManager.h"
#include "data/CharacterDataManager.h"
#include "engine/debug/DebugConsole.h"
#include "ui/DebugOptions.h"
#include "ui/PopupSpin.h"

namespace {

// The tests drive the options by name through the console's Run, SetValue and Find, or directly on
// the current options object, and read the outcome back from the user profile, GameManager and the
// console's text figures. The console is one shared object, so SetUp and TearDown both reset it
// around a test. A counter subscribed to the options' change event shows how often they report a
// change.
struct Options : RewardPopupFixture {
    engine::DebugConsole& console = engine::DebugConsole::Main();
    int changes = 0;
    // The base comes first because the options act on the scene it builds. Reset must precede
    // Register, or it would clear what was just registered.
    void SetUp() override {
        RewardPopupFixture::SetUp();
        console.Reset();
        DebugOptions::Register(console);
        DebugOptions::Current().changed.Add([this] { ++changes; }, this);
    }
    // The callback captures this fixture, so it is removed by owner before the fixture goes; a
    // later change would otherwise write to a dead counter.
    void TearDown() override {
        DebugOptions::Current().changed.RemoveOwner(this);
        console.Reset();
        RewardPopupFixture::TearDown();
    }
    // A figure is a line made of its name, a space and its value, so "level 8" gives "8". The
    // space belongs to the prefix looked for, which keeps "level" from matching a longer name that
    // starts the same way. A figure that is not written gives "(none)".
    std::string Figure(const std::string& name) const {
        std::vector<std::string> lines;
        console.WriteFigures(lines);
        for (const std::string& line : lines)
            if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
        return "(none)";
    }
};

TEST_F(Options, CountersAndSwitchesChangeWhatTheySay) {
    User& user = User::Instance();
    const struct {
        const char* name;
        std::int32_t before;
        ItemID item;
        std::int32_t after;
    } cases[] = {
        {"Gold", 100, ItemID::Gold, 100 + DebugOptions::kGold},
        {"Gold", 2000000000, ItemID::Gold, 2147483647},  // saturates, never wraps negative
        {"SkipAdsReward", 0, ItemID::RemoveAds, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.Set(c.item, c.before);
        ASSERT_TRUE(console.Run(c.name));
        EXPECT_EQ(user[c.item], c.after);
    }
    // The last row touches ad removal alone, so the figure still holds the saturated gold of the
    // row before it.
    EXPECT_EQ(Figure("gold"), "2147483647");

    ASSERT_TRUE(console.SetValue("HideUI", 1));
    EXPECT_TRUE(GameManager::hideUI);
    EXPECT_EQ(console.Find("HideUI")->getInt(), 1);
    console.SetValue("HideUI", 0);
    EXPECT_FALSE(GameManager::hideUI);
    // The count runs from the start of the test, yet it is two: one for each HideUI write and none
    // for the three actions run before them.
    EXPECT_EQ(changes, 2);

    EXPECT_FALSE(console.Run("NoSuchOption"));
    EXPECT_FALSE(console.SetValue("Gold", 3)) << "an action takes no value";
}

TEST_F(Options, TheChosenUnitSpawnsIntoTheFormationAndEveryHeroUnlocks) {
    const auto& ranged = CharacterDataManager::Instance().rangesMergerOrder;
    const auto& melee = CharacterDataManager::Instance().meelesMergerOrder;
    // ranged[1] is read below, so a shorter list has to stop the test here.
    ASSERT_GE(ranged.size(), 2u);
    // The choice lists the melee order, then the ranged one; an index past the end is the last.
    ASSERT_TRUE(console.SetValue("QuillonID", static_cast<int>(melee.size()) + 1));
    // Index melee.size() is ranged[0], so one more is ranged[1].
    EXPECT_EQ(DebugOptions::Current().quillonID(), ranged[1].id);
    console.SetValue("QuillonID", 100000);
    EXPECT_EQ(DebugOptions::Current().quillonID(), ranged.back().id);
    // The write of 100000 left the last unit chosen; the spawn below expects ranged[1] again.
    console.SetValue("QuillonID", static_cast<int>(melee.size()) + 1);

    const size_t before = User::Instance().doiHinh().quanIDs.size();
    ASSERT_TRUE(console.Run("SpawnQuillon"));
    ASSERT_EQ(User::Instance().doiHinh().quanIDs.size(), before + 1);
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.back(), ranged[1].id);

    console.Run("UnlockFull");
    for (const auto* order : {&ranged, &melee})
        for (const CharacterData& data : *order) {
            const UserHero* hero = User::Instance().GetHero(data.id);
            ASSERT_NE(hero, nullptr) << ToString(data.id);
            EXPECT_TRUE(hero->Unlocked()) << ToString(data.id);
        }
}

TEST_F(Options, ABattleEndsOnceHoweverOftenItIsAsked) {
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Read before the win, since the profile's level moves on once the battle has ended.
    const std::int32_t level = User::Instance()[ItemID::PlayingLevel];
    EXPECT_EQ(Figure("state"), "Prepare");
    ASSERT_TRUE(DebugOptions::Current().WinGame());
    EXPECT_EQ(manager->state(), GameState::Win);
    EXPECT_EQ(Figure("state"), "Win");
    // Asked again, or the other way, it is already decided: one reward, one level.
    EXPECT_FALSE(DebugOptions::Current().WinGame());
    EXPECT_FALSE(DebugOptions::Current().LoseGame());
    // The reward and the spin come after the end delay, not with the state; the extra half second
    // gives the popup time to open.
    Run(GameManager::kEndDelay + 0.5f);
    EXPECT_EQ(User::Instance()[ItemID::PlayingLevel], level + 1);
    EXPECT_NE(Shown<PopupSpin>(PopupID::PopupSpin), nullptr);
}

TEST_F(Options, TheLevelJumpsStayWithinTheirBounds) {
    // A value in range is kept, -3 is raised to 0, and 1 << 30 is cut to kMaxLevel.
    const struct {
        const char* name;
        int value, stored;
    } cases[] = {{"Level", 7, 7}, {"Level", -3, 0}, {"Level", 1 << 30, DebugOptions::kMaxLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        // The count of loads grows across the rows, so each row compares with its own start.
        const int loaded = loads;
        ASSERT_TRUE(console.SetValue(c.name, c.value));
        Run(0.1f);
        EXPECT_EQ(DebugOptions::Current().level(), c.stored);
        EXPECT_EQ(User::Instance()[ItemID::PlayingLevel], c.stored);
        EXPECT_EQ(loads, loaded + 1) << "the battle scene loaded on it";
    }
    // The figure is one above the stored level, which the last row left at kMaxLevel.
    EXPECT_EQ(Figure("level"), std::to_string(DebugOptions::kMaxLevel + 1));

    // Leaves the top level reached by the loop, so the bonus jump starts from an ordinary one.
    User::Instance().Set(ItemID::PlayingLevel, 3);
    ASSERT_TRUE(console.SetValue("LevelBonus", 2));
    Run(0.5f);
    EXPECT_EQ(DebugOptions::Current().levelBonus(), 2);
    EXPECT_EQ(PopupSpin::cheatLevelBonus, 2);
    EXPECT_NE(manager->GetPopup(PopupID::PopupBonusLevel), nullptr);
    EXPECT_TRUE(manager->GetPopup(PopupID::PopupBonusLevel)->shown());
}

}  // namespace
