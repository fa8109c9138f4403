// The lucky spin: the sector the needle is in when claim is pressed and what each multiplier pays,
// the plain reward, one payment per showing, what its close leads to, and what it shows.
#include <set>

#include "RewardPopupFixture.h"
#include "core/Language.h"
#include "support/LanguageScope.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupSpin.h"
#include "units/NumberUtils.h"

namespace {

// Opens the spin as the game does, through PopupDoor with a SpinRequest, and tells whether a new
// battle scene followed it. The scene count and the stubbed videos and interstitials come from
// RewardPopupFixture.
struct SpinFixture : RewardPopupFixture {
    // Returns null when the popup is not shown or is of another type, so each caller asserts on
    // the result before using it.
    PopupSpin* OpenSpin(bool win, int reward) {
        PopupDoor::Open(SpinRequest{.isWin = win, .reward = reward});
        return Shown<PopupSpin>(PopupID::PopupSpin);
    }
    // The battle scene loaded after the spin (counted: a new board may stand where the old one
    // stood in memory), its board controller in Prepare.
    bool Reloaded(int loadsBefore) const {
        // The caller must take loadsBefore from loads before the spin can close. The count then
        // proves a load, which comparing board addresses could not.
        const GameManager* now = GameManager::Instance();
        return now && loads > loadsBefore && now->state() == GameState::Prepare;
    }
};

}  // namespace

TEST_F(SpinFixture, ClaimPaysTheRewardTimesTheSectorTheNeedleWasInAtThePress) {
    std::set<int> sectors;
    // Pressed after 0 to 50 frames of sweeping from the top, the needle has stood in every sector.
    for (int frames = 0; frames < 52; frames += 3) {
        PopupSpin* spin = OpenSpin(true, 1000);
        ASSERT_NE(spin, nullptr);
        ASSERT_TRUE(spin->isRotate());
        // The popup object is reused and keeps the needle where it last stopped, so each round
        // puts it back to the top. Only then does the frame count alone decide the sector.
        spin->SetNeedleAngle(0);
        for (int i = 0; i < frames; ++i) Step();
        // The expected pay is worked out before the press. No frame passes between here and the
        // click, so the needle cannot move on: a sector with a multiplier of 3, for example, must
        // pay 3000.
        const int sector = LuckySpin::Sector(spin->NeedleAngle());
        const int expected = 1000 * spin->muls[static_cast<size_t>(sector)];
        EXPECT_EQ(spin->mulReward, expected) << frames;
        EXPECT_TRUE(spin->lights[static_cast<size_t>(sector)]->activeSelf()) << "the sector is lit";
        const int before = Gold();
        const float angle = spin->NeedleAngle();
        spin->btnClaim->onClick.Invoke();
        // One frame is stepped after the press because a needle still sweeping would show a
        // different angle by then.
        Step();
        EXPECT_FALSE(spin->isRotate());
        EXPECT_EQ(spin->NeedleAngle(), angle) << "the needle stops where it was pressed";
        Land();
        EXPECT_EQ(Gold(), before + expected) << "frames " << frames << ", sector " << sector;
        sectors.insert(sector);
        ASSERT_FALSE(spin->shown()) << "the popup closes when the coins have landed";
        Run(0.2f);  // the next battle loads
    }
    // The set drops repeated sectors, so a size of 8 means that each one was hit at least once.
    // The videos are folded into a set in the same way, to show that Spin was the sole placement
    // requested.
    EXPECT_EQ(sectors.size(), 8u);
    EXPECT_EQ(std::set<AdLocation>(videos.begin(), videos.end()), std::set<AdLocation>{AdLocation::Spin});
}

TEST_F(SpinFixture, NoThanksShowsAfterTwoSecondsAndPaysThePlainRewardWithOrWithoutAnInterstitial) {
    // The interstitial stub returns interstitialShows and never calls its callbacks, so in both
    // rounds the pay and the close must come without waiting for one.
    for (const bool shows : {false, true}) {
        interstitialShows = shows;
        // Emptied each round, since the check after the press expects exactly one placement in the
        // list.
        interstitials.clear();
        const int board = loads;
        PopupSpin* spin = OpenSpin(false, 1230);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->txtEarn->text, "Claim +1230");
        {
            LanguageScope chinese(Language::kChinese);
            spin->txtEarn->Refresh();
            EXPECT_EQ(spin->txtEarn->text, "领取 +1230") << "the line follows a change of language";
        }
        spin->txtEarn->Refresh();
        EXPECT_FALSE(spin->btnNoThanks->gameObject().activeSelf());
        // 1.95 s and then 0.1 s more put one check on each side of the 2 s mark: hidden at 1.95 s,
        // shown at 2.05 s.
        Run(1.95f);
        EXPECT_FALSE(spin->btnNoThanks->gameObject().activeSelf());
        Run(0.1f);
        ASSERT_TRUE(spin->btnNoThanks->gameObject().activeSelf());
        const int before = Gold();
        std::vector<int> steps;
        GameEvent::OnItemChanged.Add([&steps, before](ItemID id, int value) {
            if (id == ItemID::Gold) steps.push_back(value - before);
        });
        spin->btnNoThanks->onClick.Invoke();
        EXPECT_EQ(interstitials, std::vector<std::string>{"spin_no_thank"});
        Land();
        // Ten coins of 50, then the rest: 1230 in all.
        ASSERT_EQ(steps.size(), 11u) << shows;
        // Each entry is the total gained so far, not a single payment. The tenth is 10 x 50 = 500,
        // and the eleventh adds the remaining 730 to reach 1230. The size is asserted first
        // because these lines index into the list.
        EXPECT_EQ(steps[9], 500);
        EXPECT_EQ(steps.back(), 1230);
        EXPECT_EQ(Gold(), before + 1230);
        EXPECT_TRUE(videos.empty());
        Run(0.2f);
        EXPECT_TRUE(Reloaded(board)) << "the next battle follows";
    }
}

TEST_F(SpinFixture, AFailedVideoTellsThePlayerPaysNothingAndTheNeedleSweepsOn) {
    // With videoWaits left false, the stub calls the failure callback inside the click itself, so
    // the notice can be checked without stepping a frame.
    videoFails = true;
    PopupSpin* spin = OpenSpin(true, 120);
    ASSERT_NE(spin, nullptr);
    // Runs past the 2 s mark so that no-thanks is already on show when it is pressed at the end of
    // the test.
    Run(2.1f);
    const int before = Gold();
    spin->btnClaim->onClick.Invoke();
    EXPECT_EQ(notices, std::vector<std::string>{"RETRY / Video Ads not available"});
    EXPECT_TRUE(spin->isRotate()) << "the needle goes on";
    Run(1);
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(spin->shown());

    spin->btnNoThanks->onClick.Invoke();  // then the plain reward: two coins of 50 and 20
    Land();
    EXPECT_EQ(Gold(), before + 120);
}

TEST_F(SpinFixture, OneShowingPaysOnceWhateverIsPressedOrClosedMeanwhile) {
    PopupSpin* spin = OpenSpin(true, 1000);
    ASSERT_NE(spin, nullptr);
    Run(2.1f);
    const int before = Gold();
    spin->btnClaim->onClick.Invoke();
    // Read after the press, when the needle has stopped, so this is the amount the showing owes.
    // Reading it earlier could give the value of a sector the needle has since left.
    const int claimed = spin->mulReward;
    spin->btnClaim->onClick.Invoke();
    spin->btnNoThanks->onClick.Invoke();
    // The video was answered within the first press, so half a second later the coins are under
    // way and the two closes below fall in the middle of the flight.
    Run(0.5f);
    spin->Close();  // mid-flight: the coins fly on and pay
    spin->Close();
    Land();
    EXPECT_EQ(Gold(), before + claimed);
    // The second claim must not ask for another video, and no flight may be left over once the
    // coins have landed.
    EXPECT_EQ(std::count(videos.begin(), videos.end(), AdLocation::Spin), 1);
    EXPECT_EQ(fx->Flights(), 0);
}

TEST_F(SpinFixture, ANothingRewardFliesNoCoinAndStillCloses) {
    PopupSpin* spin = OpenSpin(false, 0);
    ASSERT_NE(spin, nullptr);
    Run(2.1f);
    const int before = Gold();
    spin->btnNoThanks->onClick.Invoke();
    Step();
    EXPECT_EQ(fx->InAir(), 0);
    // One second is enough here instead of Land, because there are no coins to wait for, only the
    // close.
    Run(1);
    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(spin->shown());
}

TEST_F(SpinFixture, TheMultipliedRewardIsThisBattlesFromTheFirstFrame) {
    PopupSpin* spin = OpenSpin(true, 1000);
    ASSERT_NE(spin, nullptr);
    Run(2.1f);
    spin->btnNoThanks->onClick.Invoke();
    Land();
    Run(0.2f);
    // The same popup object, the needle where it stopped: a claim at once pays the new reward's multiple.
    spin = OpenSpin(true, 3000);
    ASSERT_NE(spin, nullptr);
    // The multiple must be worked out as the popup opens, not on the needle's next move. Had the
    // previous battle's 1000 been kept, a multiplier of 2 would give 2000 here instead of 6000.
    EXPECT_EQ(spin->mulReward, 3000 * spin->muls[static_cast<size_t>(spin->spinIdx)]);
    EXPECT_EQ(spin->txtReward->text, NumberUtils::ToKMB(spin->mulReward));
}

TEST_F(SpinFixture, ClosingOffersEachBonusLevelOnceWhenTheSwitchIsOn) {
    const std::int32_t bonus = GridCreator::Instance().levelBonusDatas.front().level;
    // The order of the rows matters. The third one offers the bonus level and sets its flag, and
    // the fourth relies on that flag to be refused.
    const struct {
        bool switchOn;
        std::int32_t level;
        bool offered, flagged;
    } cases[] = {
        {false, bonus, false, false},     // the remote switch is off
        {true, bonus + 1, false, false},  // no bonus level there
        {true, bonus, true, true},
        {true, bonus, false, true},  // offered once already: the next battle loads
    };
    for (const auto& c : cases) {
        PopupSpin::show_bonus_level = c.switchOn;
        User::Instance().Set(ItemID::PlayingLevel, c.level);
        // Taken before the spin opens, so that only a scene loaded by this round counts in the
        // Reloaded check below.
        const int board = loads;
        PopupSpin* spin = OpenSpin(true, 100);
        ASSERT_NE(spin, nullptr);
        Run(2.1f);
        spin->btnNoThanks->onClick.Invoke();
        Land();
        Run(0.2f);
        const bool bonusShown = Shown<PopupBonusLevel>(PopupID::PopupBonusLevel) != nullptr;
        EXPECT_EQ(bonusShown, c.offered) << c.switchOn << " " << c.level;
        EXPECT_EQ(GridCreator::GetLevelBossComplete(bonus), c.flagged) << "the flag is set as it is offered";
        // Exactly one thing follows the spin: the offer or the next battle. While the offer is up,
        // no scene may have loaded.
        EXPECT_EQ(Reloaded(board), !c.offered);
        // A shown offer is closed here and given time to finish, so that it does not reach into
        // the next round.
        if (bonusShown) manager->GetPopup(PopupID::PopupBonusLevel)->Close();
        Run(0.6f);
    }
}

TEST_F(SpinFixture, TheTitleAndTheUnitFollowTheBattle) {
    // Three units with their slots. Danh_Gan_3 and Danh_Xa_3 tie for the highest order, and
    // Danh_Gan_3 wins because it stands earlier in the list.
    User::Instance().doiHinh() = {{ItemID::Danh_Xa_2, ItemID::Danh_Gan_3, ItemID::Danh_Xa_3},
                                  {{0, 0}, {1, 0}, {2, 0}}};
    // The first row expects a unit that is not in the formation at all, so the formation is passed
    // over on that win. The other two expect the same hero after a loss and after a win.
    const struct {
        bool win;
        std::int32_t level;
        ItemID hero;
    } cases[] = {
        {true, 1, ItemID::Danh_Gan_1},   // the first win shows the first melee unit
        {false, 4, ItemID::Danh_Gan_3},  // the highest merge order, the first on ties
        {true, 6, ItemID::Danh_Gan_3},
    };
    for (const auto& c : cases) {
        User::Instance().Set(ItemID::PlayingLevel, c.level);
        PopupSpin* spin = OpenSpin(c.win, 500);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->titleWinBG->activeSelf(), c.win);
        EXPECT_EQ(spin->titleLoseBG->activeSelf(), !c.win);
        ASSERT_NE(spin->heroData, nullptr);
        EXPECT_EQ(spin->heroData->id, c.hero) << c.level;
        EXPECT_FALSE(GameScene::main()->levelBg->activeSelf());
        spin->btnNoThanks->onClick.Invoke();
        Land();
        Run(0.2f);
    }
}

TEST_F(SpinFixture, HiddenByASceneChangeTheNeedleAndItsTickingStop) {
    PopupSpin* spin = OpenSpin(true, 500);
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->isRotate());
    // No frame is stepped between this call and the checks, so the needle has to stop in the
    // hiding itself and not on a later update.
    manager->DisableAllPopup();
    EXPECT_FALSE(spin->isRotate()) << "the looping \"LuckySpin\" stops with it";
    EXPECT_FALSE(spin->isContinue);
}

TEST_F(SpinFixture, TheNoThanksLineStaysAwayOnceTheRewardIsClaimed) {
    const struct {
        const char* what;
        float claimAt;    // seconds after the spin shows
        bool videoPlays;  // until answered at 2.5 s
        bool watched;
        bool lineAtEnd;  // whether no-thanks shows once the claim has been answered
    } cases[] = {
        {"claimed early, the video at once: the coins fly through the 2 s mark", 0.5f, false, true, false},
        {"claimed at 1.5 s, the video playing at the 2 s mark", 1.5f, true, true, false},
        {"claimed at 1.5 s, the video failing after the 2 s mark: the choice is open again", 1.5f, true,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        videoWaits = c.videoPlays;
        // Matters only when the stub answers at once. In the rows where the video plays, the stub
        // keeps the callbacks and Answer decides the result.
        videoFails = !c.watched;
        PopupSpin* spin = OpenSpin(true, 1000);
        ASSERT_NE(spin, nullptr);
        Run(c.claimAt);
        spin->btnClaim->onClick.Invoke();
        // Brings the time since opening to 2.1 s whatever the row's claim time: 0.5 + 1.6 or 1.5 +
        // 0.6.
        Run(2.1f - c.claimAt);
        if (!c.videoPlays) {
            ASSERT_GT(fx->InAir(), 0) << "the claimed coins are in the air";
        }
        EXPECT_FALSE(spin->btnNoThanks->gameObject().activeSelf()) << "at 2.1 s";
        Run(0.4f);
        // At 2.5 s the waiting video ends. In the first row nothing is waiting, so this call does
        // nothing.
        Answer(c.watched);
        Step();
        EXPECT_EQ(spin->btnNoThanks->gameObject().activeSelf(), c.lineAtEnd);
        // After the failed video the popup is still open and unpaid, so it is dismissed through
        // no-thanks before the next row opens its own.
        if (spin->shown() && !c.watched) spin->btnNoThanks->onClick.Invoke();
        Land();
        Run(0.2f);
        videoFails = false;
        notices.clear();
    }
}
