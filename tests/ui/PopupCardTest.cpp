// The card popup: its tabs and cards, and every way a skill cell unlocks, selects and upgrades a
// skill, each payment through the purchase broker with the video answered by the test.
#include <gtest/gtest.h>

#include <string>

#include "RewardPopupFixture.h"
#include "battle/GameScene.h"
#include "core/GameEvent.h"
#include "data/CharacterDataManager.h"
#include "engine/platform/Prefs.h"
#include "profile/User.h"
#include "profile/UserSkill.h"
#include "services/AdShowcaseScreen.h"
#include "services/AdsManager.h"
#include "ui/CardCellView.h"
#include "ui/PopupCard.h"
#include "ui/PopupUnlockSkill.h"
#include "ui/SkillCellView.h"

namespace {
// Tests open the card popup over the battle scene, look up a cell in its grids, then tap a button
// or call the cell's handler directly. A direct call reaches a handler whose button is hidden or
// disabled, which shows that the handler keeps the rule itself. Results are checked in the
// profile, in the cell's labels, and in the videos, notices and interstitials that the base
// fixture records. The videoFails switch decides how the next video is answered.
struct CardFixture : RewardPopupFixture {
    // The half second lets the popup finish opening before it is looked up. The result may be
    // null, so tests assert on it before use.
    PopupCard* Open() {
        PopupDoor::Open(PopupID::PopupCard);
        Run(0.5f);
        return Shown<PopupCard>(PopupID::PopupCard);
    }
    // The skill cell of a row of the skill table (CAB 1, ICE 2, BALL 3, GUN 4).
    static SkillCellView* Cell(PopupCard& card, int row) {
        // Rows count from 1 and grid cells from 0: ICE, row 2, is cell 1.
        engine::GameObject* cell = card.skillGrid->CellFor(row - 1);
        return cell ? cell->GetComponent<SkillCellView>() : nullptr;
    }
    // Activity is read through the parents, so a button under a hidden parent counts as hidden,
    // and so does a null one. The overload below does the same for object handles.
    static bool Showing(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static bool Showing(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Dereferences the lookup unchecked, so the id must be one the profile has a skill record for.
    static const UserSkill& Skill(ItemID id) { return *User::Instance().GetSkill(id); }
};
}  // namespace

TEST_F(CardFixture, ASkillUnlocksAfterItsVideosOnceTheLevelIsOneShort) {
    User& user = User::Instance();
    user.Set(ItemID::PlayingLevel, 7);  // ICE opens at shown level 10
    PopupCard* card = Open();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tab(), PopupCard::PopupCardTab::Skill);
    SkillCellView* ice = Cell(*card, 2);
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(Showing(ice->lockText.get()));
    EXPECT_EQ(ice->lockText->text, "解锁于关卡 10");
    EXPECT_FALSE(Showing(ice->btnAds.get()));
    // The button is hidden, so the handler is called directly: it has to refuse by itself.
    ice->OnAds();
    EXPECT_TRUE(videos.empty()) << "no video counts before the level is close enough";

    user.Set(ItemID::PlayingLevel, 9);
    // The popup stays open while the level changes beneath it, so the cell is told to read the
    // level again.
    ice->RefreshProgress();
    EXPECT_FALSE(Showing(ice->lockText.get()));
    EXPECT_TRUE(Showing(ice->progressBarParent));
    EXPECT_EQ(ice->progressText->text, "0/2");
    ASSERT_TRUE(Showing(ice->btnAds.get()));

    int cardNotices = 0;
    GameEvent::OnCardNotice.Add([&] { ++cardNotices; });
    // A failed video is still recorded as asked for, but it adds nothing to the watched count and
    // raises a notice.
    videoFails = true;
    Tap(*ice->btnAds.get());
    EXPECT_EQ(Skill(ItemID::ICE).AdsWatched(), 0);
    EXPECT_EQ(notices, std::vector<std::string>{"RETRY / Video Ads not available"});

    videoFails = false;
    // Taken before the video that counts first, so the +1 checked below covers the whole unlock.
    const int nextSkill = user.NextSkill();
    Tap(*ice->btnAds.get());
    EXPECT_EQ(Skill(ItemID::ICE).AdsWatched(), 1);
    EXPECT_EQ(ice->progressText->text, "1/2");
    EXPECT_FALSE(Skill(ItemID::ICE).Unlocked());
    // One video of two is not enough, so no celebration may open yet.
    EXPECT_EQ(Shown<PopupUnlockSkill>(PopupID::PopupUnlockSkill), nullptr);

    Tap(*ice->btnAds.get());
    // Three requests for two watched videos: the first is the one that failed.
    EXPECT_EQ(videos, (std::vector<AdLocation>{AdLocation::UnlockSkill, AdLocation::UnlockSkill,
                                               AdLocation::UnlockSkill}));
    EXPECT_TRUE(Skill(ItemID::ICE).Unlocked());
    EXPECT_EQ(user.UsingSkill(), ItemID::ICE) << "the skill just unlocked is the one in use";
    EXPECT_EQ(user.NextSkill(), nextSkill + 1);
    EXPECT_EQ(cardNotices, 1);
    EXPECT_FALSE(Showing(ice->btnAds.get()));
    EXPECT_TRUE(Showing(ice->btnUpgrade.get()));
    Run(0.5f);
    auto* celebration = Shown<PopupUnlockSkill>(PopupID::PopupUnlockSkill);
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->txtDmg->text, "500");
    Tap(*celebration->btnCool.get());
    Run(0.6f);
    EXPECT_EQ(Shown<PopupUnlockSkill>(PopupID::PopupUnlockSkill), nullptr);

    // The upgrade button has taken the place of the video button, so the handler is called
    // directly; neither the requests nor the watched count may move.
    ice->OnAds();
    EXPECT_EQ(videos.size(), 3u) << "an unlocked skill asks for no more videos";
    EXPECT_EQ(Skill(ItemID::ICE).AdsWatched(), 2);
}

TEST_F(CardFixture, UpgradesPayGoldOrTenLevelsForAVideoWhenGoldIsShort) {
    User& user = User::Instance();
    user.Set(ItemID::PlayingLevel, 5);
    user.UnlockSkill(ItemID::CAB);
    // Enough for one upgrade and no more: 1500 - 1000 leaves 500, below the next price of 1200,
    // which sends the second upgrade to a video.
    user.Set(ItemID::Gold, 1500);
    PopupCard* card = Open();
    ASSERT_NE(card, nullptr);
    SkillCellView* cab = Cell(*card, 1);
    ASSERT_NE(cab, nullptr);
    EXPECT_EQ(cab->txtGoldUpgrade->text, "1000");
    EXPECT_FALSE(Showing(cab->textAds));

    // The tap changes several values, so the difference in this counter shows whether they were
    // written together.
    const std::uint64_t saves = user.SavesWritten();
    Tap(*cab->btnUpgrade.get());
    EXPECT_EQ(user.SavesWritten(), saves + 1) << "the gold, the level and the next price in one save";
    EXPECT_EQ(Skill(ItemID::CAB).CurrentLevel(), 2);
    EXPECT_EQ(Gold(), 500);
    EXPECT_EQ(Skill(ItemID::CAB).GoldUpgrade(), 1200) << "the price rises by a fifth of the base";
    EXPECT_EQ(cab->txtLevel->text, "Level 2");
    EXPECT_EQ(cab->txtGoldUpgrade->text, "1200");
    EXPECT_TRUE(Showing(cab->textAds)) << "500 gold is short of 1200: the button offers a video";
    EXPECT_TRUE(videos.empty());

    // With gold short and the video failing, the level stays at 2 and one notice appears.
    videoFails = true;
    Tap(*cab->btnUpgrade.get());
    EXPECT_EQ(Skill(ItemID::CAB).CurrentLevel(), 2);
    EXPECT_EQ(notices.size(), 1u);

    videoFails = false;
    Tap(*cab->btnUpgrade.get());
    EXPECT_EQ(videos, (std::vector<AdLocation>{AdLocation::AdsUpgradeSkill, AdLocation::AdsUpgradeSkill}));
    // Level 2 plus the ten levels a video gives.
    EXPECT_EQ(Skill(ItemID::CAB).CurrentLevel(), 12);
    EXPECT_EQ(Skill(ItemID::CAB).GoldUpgrade(), 1200) << "a video pays no gold and leaves the price";
    EXPECT_EQ(Gold(), 500);

    // Sets the level alone; gold is still 500 against 1200, so the tap takes the video path, and
    // 95 + 10 = 105 is held at 100.
    user.GetSkill(ItemID::CAB)->SetCurrentLevel(95);
    Tap(*cab->btnUpgrade.get());
    EXPECT_EQ(Skill(ItemID::CAB).CurrentLevel(), 100) << "95 and ten more stops at the top";
    EXPECT_FALSE(Showing(cab->btnUpgrade.get()));
    EXPECT_TRUE(Showing(cab->maxLevelText));

    // Now gold would cover the price, so it is the level cap that must refuse the sale. The button
    // is hidden, hence the direct call, and it must not fall back to a video either.
    user.Set(ItemID::Gold, 100000);
    const size_t asked = videos.size();
    cab->OnUpgrade();
    EXPECT_EQ(Gold(), 100000) << "nothing is sold past level 100";
    EXPECT_EQ(videos.size(), asked);
}

TEST_F(CardFixture, AnUnlockedSkillIsSelectedFromItsCell) {
    User& user = User::Instance();
    // A high level does not unlock a skill by itself: BALL stays locked here because it is never
    // unlocked in the profile.
    user.Set(ItemID::PlayingLevel, 20);
    user.UnlockSkill(ItemID::CAB);
    user.UnlockSkill(ItemID::ICE);  // selected last
    PopupCard* card = Open();
    ASSERT_NE(card, nullptr);
    SkillCellView *cab = Cell(*card, 1), *ice = Cell(*card, 2), *ball = Cell(*card, 3);
    ASSERT_TRUE(cab && ice && ball);
    EXPECT_FALSE(ice->btnSelectSkill->interactable) << "already in use";
    ASSERT_TRUE(cab->btnSelectSkill->interactable);
    Tap(*cab->btnSelectSkill.get());
    EXPECT_EQ(user.UsingSkill(), ItemID::CAB);
    // The cell follows the new selection at once, without reopening the popup.
    EXPECT_FALSE(cab->btnSelectSkill->interactable);
    // Skips the button to reach the handler, which must leave CAB in use.
    ball->OnSelectSkill();
    EXPECT_EQ(user.UsingSkill(), ItemID::CAB) << "a locked skill cannot be selected";
}

TEST_F(CardFixture, WithoutSkillsItOpensOnTheMeleeCardsAndLockedTiersAreGrey) {
    // Set before opening, because the popup picks its first tab as it opens.
    GameScene::show_skill = false;
    PopupCard* card = Open();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tab(), PopupCard::PopupCardTab::Melee);
    EXPECT_FALSE(Showing(card->btnSkill.get()));
    EXPECT_FALSE(Showing(&card->skillGrid->gameObject()));
    const auto& melee = CharacterDataManager::Instance().meelesMergerOrder;
    ASSERT_GE(melee.size(), 2u);
    EXPECT_EQ(card->cardGrid->count(), static_cast<int>(melee.size()));
    // Ownership is read from the profile rather than assumed, so either card may be locked or
    // owned and the expected name follows. The base health is shown in both cases.
    for (int i : {0, 1}) {
        auto* cell = card->cardGrid->CellFor(i)->GetComponent<CardCellView>();
        const bool owned = User::Instance().GetHero(melee[i].id)->Unlocked();
        SCOPED_TRACE(melee[i].characterName);
        EXPECT_EQ(cell->locked(), !owned);
        EXPECT_EQ(cell->txtName->text, owned ? melee[i].characterName : CardCellView::kLockedName);
        EXPECT_EQ(cell->txtHP->text, std::to_string(melee[i].baseHP));
        // The second argument takes in inactive graphics too, so a hidden part of a locked card is
        // checked as well.
        std::vector<engine::Graphic*> graphics;
        cell->gameObject().GetComponentsInChildren(graphics, true);
        // Grey is tested as red equal to blue, and on locked cards alone; an owned card passes
        // with any colour.
        for (const engine::Graphic* g : graphics)
            EXPECT_TRUE(owned || g->color.r == g->color.b)
                << g->gameObject().name << " is grey on a locked card";
    }
    Tap(*card->btnMonster.get());
    EXPECT_EQ(card->tab(), PopupCard::PopupCardTab::Range);
    EXPECT_EQ(card->cardGrid->count(),
              static_cast<int>(CharacterDataManager::Instance().rangesMergerOrder.size()));
    // With skills off the request is ignored, and the tab chosen by the tap stays.
    card->SetTab(PopupCard::PopupCardTab::Skill);
    EXPECT_EQ(card->tab(), PopupCard::PopupCardTab::Range) << "no skill tab while skills are off";
}

TEST_F(CardFixture, TheFirstCloseEverAsksForNoInterstitialAndLaterOnesDo) {
    PopupCard* card = Open();
    ASSERT_NE(card, nullptr);
    Tap(*card->btnClose.get());
    Run(0.6f);
    EXPECT_TRUE(interstitials.empty());
    // The first close records this flag under kCloseLevel; with it set, the second close asks for
    // the ad.
    EXPECT_TRUE(PopupCard::GetCloseWithoutInter(PopupCard::kCloseLevel));
    card = Open();
    ASSERT_NE(card, nullptr);
    Tap(*card->btnClose.get());
    // The whole list holds one entry, so the first close added none.
    EXPECT_EQ(interstitials, std::vector<std::string>{"PopupCard"});
}

TEST_F(CardFixture, ClosingTheCardsShowsARealInterstitialOnlyAsItsPacingAllows) {
    auto& ads = engine::GameObject::Create("Ads").AddComponent<MyGame::AdsManager>();
    ads.Init();  // our own ad network answers, not the test
    // Marks the free first close as used, so that it cannot be the reason an ad stays away below.
    PopupCard::SetCloseWithoutInter(PopupCard::kCloseLevel);
    User& user = User::Instance();
    // Opens and closes the cards and tells whether an interstitial is now on screen. A popup that
    // failed to open also reads as false.
    const auto closeCards = [&] {
        PopupCard* card = Open();
        if (!card) return false;
        Tap(*card->btnClose.get());
        Run(0.6f);
        return ads.network()->Showing() == MyGame::AdFormat::Interstitial;
    };
    // The close button is offered once the video has run its length, so the wait comes first. The
    // wait is in real time because the game's time scale is 0 behind the ad.
    const auto closeAd = [&] {
        Run(1.1f);  // the video's length, in real time
        MyGame::AdShowcaseScreen* screen = ads.network()->screen();
        ASSERT_TRUE(screen && screen->closeOffered());
        screen->closeButton()->GetComponent<engine::Button>()->Click();
        Step();
    };
    user.Set(ItemID::PlayingLevel, 5);
    // Level 5 with ads not removed would allow an ad, as the third row below shows, so the opening
    // cooldown is what holds it back.
    EXPECT_FALSE(closeCards()) << "not in the app's first interCooldown seconds";
    // Level 2 is too low and level 3 is enough; at level 5 the ad shows unless ad removal is
    // owned.
    const struct {
        int level, removeAds;
        bool shows;
    } cases[] = {{2, 0, false}, {5, 1, false}, {5, 0, true}, {3, 0, true}};
    for (const auto& c : cases) {
        // Waits out the cooldown before each row, so that level and ad removal alone decide.
        Run(ads.interCooldown + 1);
        user.Set(ItemID::PlayingLevel, c.level);
        user.Set(ItemID::RemoveAds, c.removeAds);
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.removeAds));
        // An assert, since closeAd needs an ad on screen and a wrong answer here would upset the
        // timing of the later rows.
        ASSERT_EQ(closeCards(), c.shows);
        if (!c.shows) continue;
        EXPECT_EQ(ads.adLocation, "PopupCard");
        EXPECT_EQ(engine::Time::timeScale, 0) << "the game waits behind the ad";
        closeAd();
        EXPECT_EQ(engine::Time::timeScale, 1);
        // Asked straight after the close, under the same level and ad removal that just allowed an
        // ad; the next row waits the cooldown out again.
        EXPECT_FALSE(closeCards()) << "the cooldown counts from the ad's close";
    }
}

TEST_F(CardFixture, TheBattleScreenOpensTheCardsOnceWhereSkillsBegin) {
    // The level is stored before the scene loads, because the screen decides as it starts whether
    // to open the cards.
    User::Instance().Set(ItemID::PlayingLevel, 4);
    Load(4);
    Run(0.5f);
    auto* card = Shown<PopupCard>(PopupID::PopupCard);
    ASSERT_NE(card, nullptr) << "the card popup itself, not a coming-soon panel";
    EXPECT_EQ(card->tab(), PopupCard::PopupCardTab::Skill);
    EXPECT_TRUE(Showing(Cell(*card, 1)->btnAds.get())) << "CAB is a video away";
}
