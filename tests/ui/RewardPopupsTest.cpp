// The popups that pay or offer rewards around a battle: the new hero, the chest, the bonus-level
// offer and the unit pack.
#include "RewardPopupFixture.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/Language.h"
#include "data/CharacterDataManager.h"
#include "engine/ui/Button.h"
#include "services/LocalStore.h"
#include "support/BrokenSkeletons.h"
#include "support/LanguageScope.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupConQua.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupNewCharacter.h"
#include "units/NumberUtils.h"

// At level 3 the offer is 3 x 1000 + 5000 = 8000 gold, paid as five payments of 1600. The popup is
// opened twice, before and after the tutorials are completed, because the video button depends on
// them.
TEST_F(RewardPopupFixture, TheNewHeroOffersLevelTimesAThousandAndFiveThousandInFivePayments) {
    User& user = User::Instance();
    user.Set(ItemID::PlayingLevel, 3);
    PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Xa_4});
    auto* hero = Shown<PopupNewCharacter>(PopupID::PopupNewCharacter);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->heroData, nullptr);
    EXPECT_EQ(hero->heroData->id, ItemID::Danh_Xa_4);
    EXPECT_EQ(hero->atkTxt->text, std::to_string(hero->heroData->baseAtk));
    EXPECT_EQ(hero->hpText->text, std::to_string(hero->heroData->baseHP));
    EXPECT_EQ(hero->nameTxt->text, "Trickster") << "the tier's name from the string table";
    {
        LanguageScope chinese(Language::kChinese);
        hero->nameTxt->Refresh();
        EXPECT_EQ(hero->nameTxt->text, "诡术师") << "the configuration's own name";
    }
    EXPECT_EQ(hero->goldReward, 8000);
    EXPECT_EQ(hero->goldAdsTxt->text, "+8000");
    EXPECT_FALSE(hero->btnAds->gameObject().activeSelf()) << "hidden until both first tutorials are done";
    hero->btnCool->onClick.Invoke();
    // Long enough for the close animation to end; shown() is checked only after that.
    Run(0.6f);
    EXPECT_FALSE(hero->shown());

    user.SetCompletedTutID(TutID::Level1);
    user.SetCompletedTutID(TutID::Level2);
    // Opened again with the tutorials done. The pointer from the first showing is still used, as
    // the manager shows the same popup object again.
    PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Xa_4});
    ASSERT_TRUE(hero->btnAds->gameObject().activeSelf());
    const int before = Gold();
    std::vector<int> payments;
    GameEvent::OnItemChanged.Add([&payments, &before](ItemID id, int value) {
        // Takes off the starting gold and the payments already recorded, so each entry is one
        // payment alone. For the second, the gain is 3200, less 1600 x 1, which leaves 1600.
        if (id == ItemID::Gold) payments.push_back(value - before - 1600 * static_cast<int>(payments.size()));
    });
    hero->btnAds->onClick.Invoke();
    hero->btnAds->onClick.Invoke();  // a second press while the coins fly pays nothing more
    Land();
    EXPECT_EQ(videos, std::vector<AdLocation>{AdLocation::PopupNewCharacter});
    // Checks the split as well as the sum: a single payment of 8000 would satisfy the gold check
    // below but not this one.
    EXPECT_EQ(payments, std::vector<int>(5, 1600));
    EXPECT_EQ(Gold(), before + 8000);
    EXPECT_FALSE(hero->shown()) << "the flight's end closes it";
}

TEST_F(RewardPopupFixture, TheNewHeroKeepsItsOfferWhenTheVideoFails) {
    // Both tutorials must be completed before the popup opens, or the video button would be
    // hidden.
    User::Instance().SetCompletedTutID(TutID::Level1);
    User::Instance().SetCompletedTutID(TutID::Level2);
    videoFails = true;
    PopupDoor::Open(NewCharacterRequest{.hero = ItemID::Danh_Gan_2});
    auto* hero = Shown<PopupNewCharacter>(PopupID::PopupNewCharacter);
    ASSERT_NE(hero, nullptr);
    const int before = Gold();
    hero->btnAds->onClick.Invoke();
    // Waits as long as a full flight would take, so that coins wrongly sent after the failure
    // would have landed before the gold is compared.
    Land();
    EXPECT_EQ(notices, std::vector<std::string>{"RETRY / Video Ads not available"});
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(hero->shown());
}

TEST_F(RewardPopupFixture, TheChestPaysItsGoldInAsManyPaymentsAsItHadCoins) {
    // Each payment is the gold divided by the coins, such as 3600 / 3 = 1200 or 3000 / 4 = 750.
    // The rows all divide evenly, so the payments add up to the full gold.
    const struct {
        std::int32_t gold, coins, each;
    } cases[] = {{3600, 3, 1200}, {3600, 2, 1800}, {3000, 4, 750}};
    for (const auto& c : cases) {
        GameScene* screen = GameScene::main();
        // The scene holds the chest's gold and its number of coins, and both are set before the
        // popup opens because it shows them at once.
        screen->quaGold = c.gold;
        screen->randomReward = c.coins;
        // Switched on each round, since the claim of the round before has hidden it and the last
        // check needs it to go from shown to hidden.
        screen->quaBox->gameObject().SetActive(true);
        PopupDoor::Open(PopupID::PopupConQua);
        auto* chest = Shown<PopupConQua>(PopupID::PopupConQua);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->goldTxt->text, "+ " + std::to_string(c.gold));
        const int before = Gold();
        chest->btnClaim->onClick.Invoke();
        Land();
        EXPECT_EQ(Gold(), before + c.coins * c.each) << c.gold << " in " << c.coins;
        EXPECT_FALSE(chest->shown());
        EXPECT_FALSE(screen->quaBox->gameObject().activeSelf()) << "a claimed chest goes with the popup";
    }
}

TEST_F(RewardPopupFixture, AChestClosedWithoutClaimingStaysToBeOpenedAgain) {
    GameScene* screen = GameScene::main();
    screen->quaGold = 2000;
    screen->randomReward = 2;
    // This test uses the left chest and not the box of the test above. It must still be active
    // after the popup has closed unclaimed.
    screen->conQuaLeft->gameObject().SetActive(true);
    PopupDoor::Open(PopupID::PopupConQua);
    auto* chest = Shown<PopupConQua>(PopupID::PopupConQua);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(screen->sceneOverlayCanvas->activeSelf());
    chest->btnClose->onClick.Invoke();
    Run(0.6f);
    EXPECT_FALSE(chest->shown());
    EXPECT_TRUE(screen->conQuaLeft->gameObject().activeSelf());
    EXPECT_FALSE(screen->sceneOverlayCanvas->activeSelf()) << "the overlay shows again only in a battle";
}

TEST_F(RewardPopupFixture, TheBonusLevelIsFreeAtTheFirstOfferAndAVideoAwayAtTheLater) {
    // The bonus levels come from the game's own grid data, and at least two are needed to compare
    // the first offer with a later one.
    const auto& entries = GridCreator::Instance().levelBonusDatas;
    ASSERT_GE(entries.size(), 2u);
    const struct {
        std::int32_t level;
        bool free;
    } cases[] = {{entries[0].level, true}, {entries[1].level, false}};
    for (const auto& c : cases) {
        User::Instance().Set(ItemID::PlayingLevel, c.level);
        videos.clear();
        // This static flag was set by the play press of the round before. Clearing it makes the
        // check after the press prove that this press set it.
        GameManager::isPlayLevelBonus = false;
        PopupDoor::Open(PopupID::PopupBonusLevel);
        auto* bonus = Shown<PopupBonusLevel>(PopupID::PopupBonusLevel);
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->ads->activeSelf(), !c.free);
        EXPECT_FALSE(bonus->btnClose->gameObject().activeSelf());
        // 2.9 s and then 0.2 s more put one check on each side of the 3 s mark at which the close
        // button appears.
        Run(2.9f);
        EXPECT_FALSE(bonus->btnClose->gameObject().activeSelf()) << "the way out shows after 3 s";
        Run(0.2f);
        EXPECT_TRUE(bonus->btnClose->gameObject().activeSelf());
        bonus->btnPlay->onClick.Invoke();
        // The free offer must ask for no video at all, and the later one for exactly one. The list
        // is cleared at the start of each round for this comparison.
        EXPECT_EQ(videos,
                  c.free ? std::vector<AdLocation>{} : std::vector<AdLocation>{AdLocation::UnlockSkill});
        EXPECT_TRUE(GameManager::isPlayLevelBonus);
        Run(0.6f);
        // Pressing play loads a new scene, so the manager is fetched afresh here and not kept from
        // before the press.
        ASSERT_NE(GameManager::Instance(), nullptr);
        EXPECT_TRUE(GameManager::Instance()->isLevelBonus) << "the reloaded scene builds the bonus level";
    }
}

TEST_F(RewardPopupFixture, DecliningTheBonusLevelLeadsToTheNextNormalLevel) {
    User::Instance().Set(ItemID::PlayingLevel, GridCreator::Instance().levelBonusDatas.front().level);
    // Set beforehand so that declining has something to clear. Left true, it would make the next
    // scene build the bonus level again.
    GameManager::isPlayLevelBonus = true;
    const int loaded = loads;
    PopupDoor::Open(PopupID::PopupBonusLevel);
    auto* bonus = Shown<PopupBonusLevel>(PopupID::PopupBonusLevel);
    ASSERT_NE(bonus, nullptr);
    Run(3.1f);
    bonus->btnClose->onClick.Invoke();
    // The second press comes before any frame has passed. It must not load another scene, which
    // the count of loaded + 1 checks below.
    bonus->btnClose->onClick.Invoke();
    EXPECT_FALSE(GameManager::isPlayLevelBonus);
    EXPECT_FALSE(bonus->isContinue);
    Run(0.6f);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(loads, loaded + 1) << "the next level's scene";
    EXPECT_FALSE(GameManager::Instance()->isLevelBonus);
}

TEST_F(RewardPopupFixture, ThePackPutsItsUnitOnAFreeSlotOfItsKindAndInTheFormation) {
    // One unit of each kind, so that both kinds of slot are searched. The second purchase is made
    // with the first unit already on the board.
    for (const ItemID id : {ItemID::Danh_Gan_5, ItemID::Danh_Xa_5}) {
        const CharacterData* unit = CharacterDataManager::Instance().Get(id);
        ASSERT_NE(unit, nullptr);
        // Asked before the purchase, while the slot is still free, so the test knows in advance
        // where the unit should stand. Its position is kept to compare with the saved formation.
        Slot* slot = PopupInAppBuyUnit::SlotFor(*unit);
        ASSERT_NE(slot, nullptr);
        const int2 pos = slot->position();
        const int packs = User::Instance()[ItemID::pack_buy_unit];
        PopupDoor::Open(InAppBuyUnitRequest{.unit = unit});
        auto* pack = Shown<PopupInAppBuyUnit>(PopupID::PopupInAppBuyUnit);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->atkTxt->text, NumberUtils::ToKMB(unit->baseAtk));
        pack->btnBuy->onClick.Invoke();
        // The fixture's store confirms the payment within the click, so the grant, the board and
        // the formation are all checked without stepping a frame.
        EXPECT_EQ(User::Instance()[ItemID::pack_buy_unit], packs + 1) << "the broker grants the pack";
        ASSERT_NE(slot->content(), nullptr);
        EXPECT_EQ(slot->content()->id, id);
        const DoiHinh& saved = User::Instance().doiHinh();
        // The new unit is appended, so its id and its slot are the last entries of two lists that
        // run in parallel.
        EXPECT_EQ(saved.quanIDs.back(), id);
        EXPECT_TRUE(saved.quanSlots.back() == pos);
        Run(0.6f);
        EXPECT_FALSE(pack->shown());
    }
}

// A unit that cannot be made (its skeleton is broken) is not sold: the pack is not granted, the
// notice says why, and the board and the formation stay as they were.
namespace {
struct BrokenUnitPack : RewardPopupFixture {
    BrokenSkeletons content;  // made before the popup manager, which a change of content would take
    void SetUp() override {
        // The skeleton is broken first, because the base set-up makes the popup manager and loads
        // the battle scene.
        content.Break(ItemID::Danh_Gan_5);
        RewardPopupFixture::SetUp();
    }
};
}  // namespace

TEST_F(RewardPopupFixture, APackPaidWhileItsPopupClosesStandsOnTheBoardOnce) {
    // This local store hides the fixture's instant one of the same name. It opens a sheet and
    // waits for a choice, which leaves time to close the popup between the press and the payment.
    auto& store = engine::GameObject::Create("Store").AddComponent<MyGame::LocalStore>();
    store.Init();
    const CharacterData* unit = CharacterDataManager::Instance().Get(ItemID::Danh_Gan_5);
    ASSERT_NE(unit, nullptr);
    Slot* slot = PopupInAppBuyUnit::SlotFor(*unit);
    ASSERT_NE(slot, nullptr);
    const std::size_t formation = User::Instance().doiHinh().quanIDs.size();
    PopupDoor::Open(InAppBuyUnitRequest{.unit = unit});
    auto* pack = Shown<PopupInAppBuyUnit>(PopupID::PopupInAppBuyUnit);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->priceTxt->text, "BUY $0.99") << "the catalogue's price";
    pack->btnBuy->onClick.Invoke();
    ASSERT_TRUE(store.sheet()->choosing());
    EXPECT_EQ(User::Instance()[ItemID::pack_buy_unit], 0) << "not before the store confirms";
    pack->Close();  // the popup goes while the store asks for the payment
    // The payment is confirmed after Close has been called on the popup, so the unit must reach
    // the board without the popup staying open for it.
    store.sheet()->buyButton()->Click();
    Run(1);
    EXPECT_EQ(User::Instance()[ItemID::pack_buy_unit], 1);
    ASSERT_NE(slot->content(), nullptr);
    EXPECT_EQ(slot->content()->id, ItemID::Danh_Gan_5);
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.size(), formation + 1);
    // Three more seconds give a delayed second delivery time to show itself; the formation must
    // still have grown by one only.
    Run(3);
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.size(), formation + 1) << "one unit for one payment";
    EXPECT_FALSE(pack->shown());
}

TEST_F(BrokenUnitPack, ThePackOfAUnitThatCannotBeMadeIsNotSold) {
    const CharacterData* unit = CharacterDataManager::Instance().Get(ItemID::Danh_Gan_5);
    ASSERT_NE(unit, nullptr);
    Slot* slot = PopupInAppBuyUnit::SlotFor(*unit);
    ASSERT_NE(slot, nullptr);
    // Both counts are taken before the press, since a refused sale is shown by nothing having
    // changed.
    const int packs = User::Instance()[ItemID::pack_buy_unit];
    const size_t saved = User::Instance().doiHinh().quanIDs.size();
    PopupDoor::Open(InAppBuyUnitRequest{.unit = unit});
    auto* pack = Shown<PopupInAppBuyUnit>(PopupID::PopupInAppBuyUnit);
    ASSERT_NE(pack, nullptr);
    pack->btnBuy->onClick.Invoke();
    // The instant store would have confirmed a sale by now, so an unchanged count straight after
    // the press means that none was made.
    EXPECT_EQ(User::Instance()[ItemID::pack_buy_unit], packs) << "no pack granted";
    EXPECT_EQ(slot->content(), nullptr);
    EXPECT_EQ(User::Instance().doiHinh().quanIDs.size(), saved);
    ASSERT_EQ(notices.size(), 1u);
    // Only the title is compared exactly; the rest of the notice is printed if the check fails.
    EXPECT_TRUE(notices[0].starts_with("ERROR / ")) << notices[0];
}
