// The hero roster and the screens it opens: every step of a hero's track bought or taken through
// the purchase broker at its price, each saved once and whole (a kill in the middle of one leaves
// the profile holding all of it or none), and what the screens show at the ends of the track.
#include <algorithm>
#include <string>
#include <vector>

#include "RewardPopupFixture.h"
#include "data/CharacterDataManager.h"
#include "profile/DataPersistent.h"
#include "profile/UserDataFormat.h"
#include "profile/UserHero.h"
#include "support/PlatformTestSupport.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/UI_HeroCell.h"
#include "units/NumberUtils.h"

namespace {

// Walks heroes through unlocking, levelling and evolving by invoking the screens' own buttons,
// then compares the live hero in User, the labels on screen and the profile read back with
// Stored(). Roster opens the list on a chosen hero, PressUpgrade moves on from there, and Shown
// fetches the screen that came up, or null if it is not up. Gold and SavesWritten are read just
// before a click and compared just after it, so a step has to finish inside the click and reach
// the profile in a single save.
struct HeroScreens : RewardPopupFixture {
    // The id must be in the profile, since the search result is dereferenced unchecked. The
    // reference points into `data` and lasts only as long as that profile does.
    static const UserHero& StoredHero(const UserData& data, ItemID id) {
        return *std::find_if(data.heroes.begin(), data.heroes.end(),
                             [id](const UserHero& h) { return h.id == id; });
    }
    // Gives the live, writable hero, so a test can set its level directly; such a write reaches
    // the stored profile only with a later save.
    static UserHero& Hero(ItemID id) { return *User::Instance().GetHero(id); }
    static const CharacterData& Config(ItemID id) { return *CharacterDataManager::Instance().Get(id); }
    // Returns null when the roster did not come up, so callers assert on it before use. The hero
    // is chosen after the opening has run, replacing whatever the roster showed first.
    PopupHero* Roster(ItemID shown) {
        PopupDoor::Open(PopupID::PopupHero);
        Run(0.5f);
        auto* roster = Shown<PopupHero>(PopupID::PopupHero);
        if (roster) roster->SetShowingHero(shown);
        return roster;
    }
    // The roster's upgrade button for the shown hero, pressed; the screen it opened, settled.
    void PressUpgrade(PopupHero& roster) {
        // The same button leads to different places by the shown hero's state: the level-up screen
        // below the cap, the evolve screen at the cap, and for a locked hero the purchase itself.
        roster.btnUpLevel->onClick.Invoke();
        Run(0.5f);
    }
    // Asks for activity in the whole hierarchy, so a button under a hidden parent counts as not
    // shown, and so does a missing one.
    static bool ShownNow(const engine::Ref<AnimButton>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
};

}  // namespace

// Levels 1 to 5 for gold, the evolution at 5 for nothing, levels 6 to 10 for gold, then nothing left.
TEST_F(HeroScreens, AHerosWholeTrackIsPaidThroughTheBrokerAtItsPricesEachStepSavedOnce) {
    const ItemID id = ItemID::Danh_Gan_1;
    const CharacterData& config = Config(id);
    User& user = User::Instance();
    user.Set(ItemID::Gold, 1'000'000);
    PopupHero* roster = Roster(id);
    ASSERT_NE(roster, nullptr);
    std::vector<std::string> bought;
    // Ten steps cover the track exactly: four level-ups from 1 to 5, one evolution, then five
    // level-ups from 5 to 10.
    for (int step = 0; step < 10; ++step) {
        UserHero& hero = Hero(id);
        // Copied, because `hero` refers to the live entry and its level changes with the click.
        const std::int32_t level = hero.Level();
        SCOPED_TRACE("level " + std::to_string(level) + " of " + std::to_string(hero.CurMaxLevel()));
        if (hero.UpgradeType() == UpgradeType::Evolve) {
            ASSERT_EQ(level, 5);
            EXPECT_TRUE(ShownNow(roster->btnEvolve));
            EXPECT_EQ(roster->EvolveLevelRequire(), 1) << "the evolve row asks one video, shown as progress";
            PressUpgrade(*roster);
            auto* evolve = Shown<PopupEvolve>(PopupID::PopupEvolve);
            ASSERT_NE(evolve, nullptr);
            const int gold = Gold();
            // Taken after the evolve screen has opened, so a save made on the way there is not
            // counted.
            const std::uint64_t saves = user.SavesWritten();
            evolve->btnEvolve->onClick.Invoke();
            EXPECT_EQ(user.SavesWritten(), saves + 1) << "the count and the cap in one save";
            EXPECT_EQ(Gold(), gold) << "an evolution takes nothing";
            EXPECT_TRUE(videos.empty()) << "nor a video";
            EXPECT_EQ(hero.UpStarCount(), 1);
            EXPECT_EQ(hero.CurMaxLevel(), 10);
            Run(0.5f);
            auto* done = Shown<PopupEvovleDone>(PopupID::PopupEvovleDone);
            ASSERT_NE(done, nullptr);
            EXPECT_EQ(done->txtDescription->text, "You evolved for Recruit");
            // Evolving raises only the cap, from 5 to 10; the level stays at 5 until the next
            // purchase.
            EXPECT_EQ(done->txtLevel->text, "Level  5/10");
            done->btnClose->onClick.Invoke();
            // A longer wait than the other steps use, as the celebration and the evolve screen
            // behind it both have to go before the roster is pressed again.
            Run(1.2f);
            EXPECT_EQ(Shown<PopupEvolve>(PopupID::PopupEvolve), nullptr) << "the evolve screen goes with it";
            continue;
        }
        ASSERT_EQ(hero.UpgradeType(), UpgradeType::Level);
        PressUpgrade(*roster);
        auto* screen = Shown<PopupUpLevelHero>(PopupID::PopupUpLevelHero);
        ASSERT_NE(screen, nullptr);
        // The price is that of the level being bought, not the current one: at level 1 it is
        // baseGoldLevelUp + 2 * addGoldLevelup.
        const std::int32_t price = config.baseGoldLevelUp + (level + 1) * config.addGoldLevelup;
        EXPECT_EQ(screen->GoldRequire(), price);
        EXPECT_EQ(screen->txtGold->text, NumberUtils::ToKMB(price));
        const int gold = Gold();
        const std::uint64_t saves = user.SavesWritten();
        screen->btnUpLevel->onClick.Invoke();
        EXPECT_EQ(Gold(), gold - price);
        EXPECT_EQ(hero.Level(), level + 1);
        EXPECT_EQ(user.SavesWritten(), saves + 1) << "the gold and the level in one save";
        // Read back from storage, so the checks below cover what was saved and not only the hero
        // in memory.
        const UserData stored = Stored();
        EXPECT_EQ(stored.items.at(ItemID::Gold), gold - price);
        EXPECT_EQ(StoredHero(stored, id).level, level + 1);
        EXPECT_EQ(screen->stats.txtProgressLevel->text,
                  std::to_string(level + 1) + "/" + std::to_string(hero.CurMaxLevel()))
            << "the level's event refreshes the screen";
        screen->Close();
        Run(0.6f);
    }
    EXPECT_EQ(Hero(id).Level(), 10);
    EXPECT_EQ(Hero(id).UpgradeType(), UpgradeType::None);
    EXPECT_FALSE(ShownNow(roster->btnUpLevel)) << "nothing left to buy";
    EXPECT_FALSE(ShownNow(roster->btnEvolve)) << "nor a cap to raise";
    // The level-up screen opened on a finished hero shows no button either.
    manager->OpenPopup<PopupUpLevelHero>(PopupID::PopupUpLevelHero,
                                         [id](PopupUpLevelHero& s) { s.SetData(id); });
    Run(0.5f);
    auto* screen = Shown<PopupUpLevelHero>(PopupID::PopupUpLevelHero);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(ShownNow(screen->btnUpLevel));
    // A finished hero has no next level, so the price is 0 instead of what the formula would give
    // for level 11, and the price display is hidden.
    EXPECT_EQ(screen->GoldRequire(), 0);
    EXPECT_FALSE(screen->goldRequire->activeSelf());
}

TEST_F(HeroScreens, ALockedHeroIsUnlockedForItsGoldAndCelebratedShortGoldChangesNothing) {
    const ItemID id = ItemID::Danh_Gan_3;
    const CharacterData& config = Config(id);
    // The same formula as a level-up with the locked hero counted as level 0, so the unlock buys
    // level 1.
    const std::int32_t price = config.baseGoldLevelUp + config.addGoldLevelup;  // the price at level 1
    User& user = User::Instance();
    // One coin short tests the refusal at its edge; further down, exactly the price is enough and
    // leaves 0.
    user.Set(ItemID::Gold, price - 1);
    PopupHero* roster = Roster(id);
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->upgradeType(), UpgradeType::Unlock);
    EXPECT_TRUE(ShownNow(roster->btnUpLevel));
    EXPECT_EQ(roster->GoldRequire(), price);
    EXPECT_EQ(roster->txtGold->text, NumberUtils::ToKMB(price));
    EXPECT_FALSE(ShownNow(roster->btnEvolve)) << "a locked hero has no cap to raise";

    // A snapshot of the whole profile, so the comparison after the refusal catches a change in any
    // field and not just the gold.
    const UserData before = Stored();
    PressUpgrade(*roster);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "ATTENTION / Insufficient  Gold !");
    EXPECT_FALSE(Hero(id).Unlocked());
    EXPECT_EQ(Gold(), price - 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Shown<PopupEvovleDone>(PopupID::PopupEvovleDone), nullptr);

    user.Set(ItemID::Gold, price);
    const std::uint64_t saves = user.SavesWritten();
    PressUpgrade(*roster);
    EXPECT_EQ(user.SavesWritten(), saves + 1) << "the gold, the hero and its selection in one save";
    EXPECT_TRUE(Hero(id).Unlocked());
    EXPECT_EQ(Gold(), 0);
    // Unlocking also makes the hero the one in use, with no separate selection.
    EXPECT_EQ(user.UsingHero(), id);
    EXPECT_TRUE(StoredHero(Stored(), id).unlocked);
    EXPECT_EQ(Stored().items.at(ItemID::Gold), 0);
    auto* done = Shown<PopupEvovleDone>(PopupID::PopupEvovleDone);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->txtDescription->text, "New hero Shield Guard");
    EXPECT_EQ(roster->upgradeType(), UpgradeType::Level) << "the roster follows the unlock";
    // A second press meanwhile buys nothing more.
    roster->OnDoUpLevel();
    EXPECT_EQ(Gold(), 0);
}

TEST_F(HeroScreens, EvolvingBeforeTheCapAsksForTheLevelAndChangesNothing) {
    const ItemID id = ItemID::Danh_Gan_1;
    // One level under the cap of 5. The save that follows brings the stored profile in line with
    // this direct write before the snapshot is taken.
    Hero(id).level = 4;
    User::Instance().Save();
    PopupHero* roster = Roster(id);
    ASSERT_NE(roster, nullptr);
    // The evolve screen opens even before the cap is reached; the refusal comes only from the
    // button on that screen.
    roster->btnEvolve->onClick.Invoke();
    Run(0.5f);
    auto* evolve = Shown<PopupEvolve>(PopupID::PopupEvolve);
    ASSERT_NE(evolve, nullptr);
    // The preview shows the cap the hero would have after evolving, while its real cap must still
    // be 5 at the end.
    EXPECT_EQ(evolve->newHero->txtLevel->text, "MAX LEVEL: 10");
    const UserData before = Stored();
    evolve->btnEvolve->onClick.Invoke();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "ATTENTION / Upgrade hero to level 5");
    EXPECT_EQ(Hero(id).UpStarCount(), 0);
    EXPECT_EQ(Hero(id).CurMaxLevel(), 5);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Shown<PopupEvovleDone>(PopupID::PopupEvovleDone), nullptr);
}

// One bonus line per evolution and one more, at every fifth level; the lines above the hero's level
// are locked.
TEST_F(HeroScreens, TheBonusLinesShowEveryFifthLevelLockedAboveTheHerosLevel) {
    const ItemID id = ItemID::Danh_Gan_1;
    // The expected table rests on this count: one evolution plus one gives two lines, at levels 5
    // and 10.
    ASSERT_EQ(Config(id).soLanEvovle, 1);
    const struct {
        std::int32_t level;
        std::vector<bool> locked;
    } cases[] = {{1, {true, true}}, {5, {false, true}}, {9, {false, true}}, {10, {false, false}}};
    // A line opens when the hero reaches its level, not after passing it: level 5 already opens
    // Lv5, while level 9 still leaves Lv10 locked.
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Hero(id).level = c.level;
        // Levels above 5 exist only after the evolution, so the cap is set along with the level to
        // keep the hero in a state the game can reach.
        Hero(id).curMaxLevel = c.level > 5 ? 10 : 5;
        manager->OpenPopup<PopupUpLevelHero>(PopupID::PopupUpLevelHero,
                                             [id](PopupUpLevelHero& s) { s.SetData(id); });
        Run(0.5f);
        auto* screen = Shown<PopupUpLevelHero>(PopupID::PopupUpLevelHero);
        ASSERT_NE(screen, nullptr);
        std::vector<bool> locked;
        std::vector<std::string> texts;
        // Inactive entries of the list are skipped, so only the lines on display are compared.
        for (const auto& line : screen->unlockLevels)
            if (line->gameObject().activeSelf()) {
                locked.push_back(line->locked);
                texts.push_back(line->txtLevel->text);
                EXPECT_EQ(line->objLock->activeSelf(), line->locked);
            }
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(texts, (std::vector<std::string>{"Lv5: Increase 10% HP", "Lv10: Increase 10% HP"}));
        // Closes the screen so that the next case opens it anew and builds its lines from the new
        // level.
        manager->DisableAllPopup();
        Step();
    }
}

// A kill at any moment of a level-up or an evolution finds the file holding the step whole or not
// at all: the step's own events are raised before its one save, and the file then is as before.
TEST_F(HeroScreens, AKillInTheMiddleOfAStepLeavesTheProfileWithAllOfItOrNone) {
    const ItemID id = ItemID::Danh_Gan_1;
    User& user = User::Instance();
    user.Set(ItemID::Gold, 100'000);
    std::vector<UserData> midway;
    // Records the stored profile at the moment the event is raised, which must come before the
    // step's save for the snapshot to match the old state.
    GameEvent::OnUpLevelHero.Add([&](ItemID) { midway.push_back(Stored()); });
    GameEvent::OnUpStarHero.Add([&](ItemID) { midway.push_back(Stored()); });
    // Four level-ups take the hero from 1 to its cap of 5: turn i ends at level i + 2, so the last
    // one stops at 5 and the evolution can follow.
    for (int i = 0; i < 4; ++i) {
        const UserData before = Stored();
        manager->OpenPopup<PopupUpLevelHero>(PopupID::PopupUpLevelHero,
                                             [id](PopupUpLevelHero& s) { s.SetData(id); });
        Run(0.5f);
        Shown<PopupUpLevelHero>(PopupID::PopupUpLevelHero)->btnUpLevel->onClick.Invoke();
        // Exactly one event per step; a second one would add an extra snapshot here.
        ASSERT_EQ(midway.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(midway.back(), before) << "killed as the level rose: neither the gold nor the level";
        const UserData after = Stored();
        EXPECT_EQ(after, user.userData()) << "after the step: both";
        EXPECT_EQ(StoredHero(after, id).level, i + 2);
        manager->DisableAllPopup();
        Step();
    }
    const UserData before = Stored();
    // Called on User directly, without the evolve screen, so only the step itself is under test.
    user.UpStarHero(id);
    EXPECT_EQ(midway.back(), before) << "killed as the star rose: neither the count nor the cap";
    EXPECT_EQ(StoredHero(Stored(), id).upStarCount, 1);
    EXPECT_EQ(StoredHero(Stored(), id).curMaxLevel, 10);

    // The kill itself: the profile forgotten mid-step and read again holds none of the step.
    GameEvent::OnUpStarHero.Add([](ItemID) { User::Instance().ResetForTests(); });
    // The first evolution is already stored. The handler added just above drops the profile in
    // memory while this second one is under way, so its count must not reach storage.
    user.UpStarHero(id);
    user.Init();
    // Init has loaded the profile again: the count is 1 from the completed evolution, not 2.
    EXPECT_EQ(User::Instance().GetHero(id)->UpStarCount(), 1);
    EXPECT_EQ(User::Instance().userData(), Stored());
}

TEST_F(HeroScreens, TheRosterListsTheMeleeTiersAndMarksTheShownAndTheLocked) {
    PopupHero* roster = Roster(ItemID::Danh_Gan_1);
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->cellParent->count(),
              static_cast<int>(CharacterDataManager::Instance().meelesMergerOrder.size()));
    engine::Canvas::LayoutAndDraw(nullptr);
    // Looks the cell up again on each call instead of keeping a pointer. The index must have a
    // cell, as the result is dereferenced unchecked.
    auto cell = [&](int index) { return roster->cellParent->CellFor(index)->GetComponent<UI_HeroCell>(); };
    EXPECT_EQ(cell(0)->heroID, ItemID::Danh_Gan_1);
    EXPECT_TRUE(cell(0)->objViewing->activeSelf());
    EXPECT_FALSE(cell(0)->objLock->activeSelf());
    EXPECT_TRUE(cell(1)->objLock->activeSelf()) << "Danh_Gan_2 is not owned yet";
    EXPECT_TRUE(cell(1)->grey->grey());
    EXPECT_FALSE(cell(0)->objUpgrade->activeSelf()) << "a new player cannot pay a level";
    // No frame runs between setting the gold and the next check, so the dot has to change while
    // the gold is being set.
    User::Instance().Set(ItemID::Gold, 1'000'000);
    EXPECT_TRUE(cell(0)->objUpgrade->activeSelf()) << "the dot follows the gold";
    // Danh_Gan_2 is still locked here: selecting a cell only changes which hero is viewed and does
    // not require owning it.
    cell(1)->btnSelect->onClick.Invoke();
    EXPECT_EQ(roster->showingHero(), ItemID::Danh_Gan_2);
    EXPECT_TRUE(cell(1)->objViewing->activeSelf());
    EXPECT_FALSE(cell(0)->objViewing->activeSelf());
    EXPECT_EQ(roster->txtName->text, "Swordsman");
}
