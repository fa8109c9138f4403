// The shop popup: the video cell's daily limit, cooldown and payment, the gold packs through the
// broker, what the packs pay before and after levelShowMergeGold, and the battle screen's dot.
#include <chrono>

#include "RewardPopupFixture.h"
#include "battle/GameScene.h"
#include "engine/platform/DeviceClock.h"
#include "profile/PaidStore.h"
#include "profile/ShopManager.h"
#include "profile/TimeSchedule.h"
#include "ui/PopupShop.h"
#include "ui/ShopAdsCellView.h"
#include "ui/ShopItemCellView.h"
#include "units/NumberUtils.h"

using namespace std::chrono;
using engine::DeviceClock;

namespace {
// Runs the shop on a fake clock that starts at 20:00, so cooldowns and the change of day happen
// when a test moves the time. Shop() has to come before Open(), because the popup works on the
// managers it creates. Video and Pack then find the cells through the grid, and Land lets a claim
// or purchase finish before its result is read.
struct ShopPopup : RewardPopupFixture {
    void SetUp() override {
        // The clock is set before the base fixture starts, so nothing in its setup sees the real
        // time. TearDown goes the other way round and gives the clock back last.
        DeviceClock::SetFake(sys_days{2026y / 5 / 10} + hours{20}, hours{0});
        RewardPopupFixture::SetUp();
    }
    void TearDown() override {
        RewardPopupFixture::TearDown();
        DeviceClock::ClearFake();
    }
    // The timers and the shop, loaded from the scratch folder on an object of the battle scene.
    static ShopManager& Shop() {
        for (engine::Component* old : {static_cast<engine::Component*>(TimeSchedule::Instance()),
                                       static_cast<engine::Component*>(
                                           ShopManager::HasInstance() ? ShopManager::Instance() : nullptr)})
            if (old) engine::GameObject::DestroyImmediate(&old->gameObject());
        auto& managers = engine::GameObject::Create("Managers");
        // A test may load a battle after Shop(), as the one with Load(3) does. Without this call
        // the timers and the shop would go away with the old scene.
        engine::SceneManager::DontDestroyOnLoad(managers);  // it lives for the process
        managers.AddComponent<TimeSchedule>().Init();
        auto& shop = managers.AddComponent<ShopManager>();
        shop.Init();
        return shop;
    }
    PopupShop* Open() {
        PopupDoor::Open(PopupID::PopupShop);
        Run(0.5f);
        return Shown<PopupShop>(PopupID::PopupShop);
    }
    static ShopAdsCellView* Video(PopupShop& shop) {
        engine::GameObject* cell = shop.grid->CellFor(0);
        return cell ? cell->GetComponentInChildren<ShopAdsCellView>() : nullptr;
    }
    // Cell 0 is the video, so the packs start at cell 1: k = 0 gives pack_gold_1 and k = 1 gives
    // pack_gold_2. The result is null when the grid has no such cell.
    static ShopItemCellView* Pack(PopupShop& shop, int k) {
        engine::GameObject* cell = shop.grid->CellFor(1 + k);
        return cell ? cell->GetComponentInChildren<ShopItemCellView>() : nullptr;
    }
    static bool DotShown() { return GameScene::main()->shopNotice->activeSelf(); }
};
}  // namespace

// Needs no scene, as the reward depends on its arguments alone. The figures after level 8 fit the
// mean of the last two inputs: (12000 + 30000) / 2 = 21000, and 3.3 times that is 99000 for the
// second pack. From 10000 up they are raised to the next multiple of 10000.
TEST(ShopPackReward, FollowsTheTableThenTheOfferedUnits) {
    const struct {
        ItemID pack;
        int level, melee, range, gold;
    } cases[] = {
        {ItemID::pack_gold_1, 8, 12000, 30000, 30000},  {ItemID::pack_gold_2, 8, 12000, 30000, 100000},
        {ItemID::pack_gold_1, 9, 12000, 30000, 30000},   // round-up of 21000
        {ItemID::pack_gold_2, 9, 12000, 30000, 100000},  // round-up of 99000
        {ItemID::pack_gold_1, 20, 5000, 9000, 7000},     // below 10000 nothing is rounded
        {ItemID::pack_gold_2, 20, 5000, 9000, 30000},    // 23100 up to 30000
        {ItemID::pack_gold_3, 20, 5000, 9000, 0},       {ItemID::pack_gold_3, 2, 5000, 9000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopItemCellView::Reward(c.pack, c.level, c.melee, c.range), c.gold)
            << ToString(c.pack) << " at " << c.level;
}

// Walks one video cell through a day: a paid claim, the cooldown, the limit of five and the reset
// at midnight. The popup stays open throughout, so each change has to reach the cell without a new
// opening.
TEST_F(ShopPopup, TheVideoCellPaysTheChestGoldFiveTimesADayWithACooldownBetween) {
    ShopManager& shop = Shop();
    Load(3);
    EXPECT_TRUE(DotShown()) << "videos are left today";
    // Set before the popup opens. The number is chosen not to divide by five: 2001 / 5 is 400 in
    // whole numbers, five payments make 2000, and the last coin is not paid.
    GameScene::main()->quaGold = 2001;

    PopupShop* popup = Open();
    ASSERT_NE(popup, nullptr);
    ShopAdsCellView* video = Video(*popup);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->txtReward->text, "2001");
    EXPECT_EQ(video->txtRemainToday->text, "Today: 0/5");
    EXPECT_TRUE(video->btnClaim->interactable);
    EXPECT_FALSE(video->txtResetTime->gameObject().activeSelf());

    const int before = Gold();
    video->btnClaim->onClick.Invoke();
    // Comes before Land, while the first claim is still under way, so the cooldown cannot yet be
    // what refuses it. The list of videos must still hold one entry.
    video->Claim();  // a second press pays nothing more
    Land();
    EXPECT_EQ(videos, std::vector<AdLocation>{AdLocation::AdsUpgradeSkill});
    EXPECT_EQ(Gold(), before + 2000) << "five payments of 2001 / 5";
    EXPECT_EQ(shop.AdsWatchToday(), 1);
    EXPECT_EQ(video->txtRemainToday->text, "Today: 1/5");
    EXPECT_FALSE(video->btnClaim->interactable) << "the cooldown runs";
    ASSERT_TRUE(video->txtResetTime->gameObject().activeSelf());
    EXPECT_EQ(video->txtResetTime->text, "5m 0s");
    DeviceClock::AdvanceFake(seconds{30});
    // Moving the fake clock changes nothing on screen by itself. The cell needs a frame to read
    // the new time and rewrite its text.
    Step();
    EXPECT_EQ(video->txtResetTime->text, "4m 30s") << "the time left is live";

    DeviceClock::AdvanceFake(minutes{5});
    Step();
    EXPECT_TRUE(video->btnClaim->interactable) << "the cooldown is over";
    EXPECT_FALSE(video->txtResetTime->gameObject().activeSelf());

    for (int i = 2; i <= 5; ++i) {
        video->Claim();
        Land();
        // Six minutes clear the five-minute cooldown after each claim. After the fifth one, the
        // daily count is therefore the only thing left that can keep the button off.
        DeviceClock::AdvanceFake(minutes{6});
        Step();
    }
    EXPECT_EQ(shop.AdsWatchToday(), 5);
    EXPECT_FALSE(video->btnClaim->interactable) << "the sixth video of a day is refused";
    EXPECT_TRUE(video->txtResetTime->gameObject().activeSelf()) << "counting down to the daily reset";
    EXPECT_FALSE(DotShown()) << "no video left today";
    // Calls Claim directly, past the disabled button, to show that the limit is kept in the claim
    // itself.
    video->Claim();
    EXPECT_EQ(videos.size(), 5u);

    // By now the clock stands at 20:29:30, made up of 5:30 and four times six minutes. Four more
    // hours lead to 00:29:30 on the next day.
    DeviceClock::AdvanceFake(hours{4});  // past midnight, the popup still open
    Step();
    EXPECT_EQ(shop.AdsWatchToday(), 0);
    EXPECT_EQ(video->txtRemainToday->text, "Today: 0/5");
    EXPECT_TRUE(video->btnClaim->interactable);
    EXPECT_TRUE(DotShown());
}

// A failed video must use up nothing: no gold, no place in the daily count and no cooldown. The
// player can try again at once, with a notice as the only trace.
TEST_F(ShopPopup, AFailedVideoPaysNothingAndLeavesTheButtonLive) {
    ShopManager& shop = Shop();
    GameScene::main()->quaGold = 1500;
    PopupShop* popup = Open();
    ASSERT_NE(popup, nullptr);
    videoFails = true;
    const int before = Gold();
    Video(*popup)->Claim();
    Land();
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(shop.AdsWatchToday(), 0);
    EXPECT_EQ(notices, std::vector<std::string>{"RETRY / Video Ads not available"});
    EXPECT_TRUE(Video(*popup)->btnClaim->interactable);
}

// Buys the same pack twice with different store answers. Gold is read both before and after Land,
// which separates the grant itself from the coin animation that follows.
TEST_F(ShopPopup, APackIsPaidInTheStoreAndGrantedWithItsGoldOnce) {
    Shop();
    PopupShop* popup = Open();
    ASSERT_NE(popup, nullptr);
    ShopItemCellView* small = Pack(*popup, 0);
    ShopItemCellView* large = Pack(*popup, 1);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->packID, ItemID::pack_gold_1);
    EXPECT_EQ(small->txtReward->text, "30000");
    EXPECT_EQ(large->txtReward->text, NumberUtils::ToKMB(100000));
    EXPECT_EQ(large->txtPrice->text, "BUY $0.99") << "the store's price";
    const int before = Gold();

    store.outcome = PaidStore::Outcome::Cancelled;
    large->btnBuy->onClick.Invoke();
    Land();
    EXPECT_EQ(Gold(), before) << "a cancelled payment grants nothing";
    EXPECT_EQ(User::Instance()[ItemID::pack_gold_2], 0);

    store.outcome = PaidStore::Outcome::Purchased;
    large->btnBuy->onClick.Invoke();
    // Read before Land on purpose: the gold must already be there when the purchase returns, so
    // cutting the animation short cannot lose it.
    EXPECT_EQ(Gold(), before + 100000) << "the broker grants the gold with the pack";
    Land();
    EXPECT_EQ(Gold(), before + 100000) << "the coins that fly pay nothing more";
    EXPECT_EQ(User::Instance()[ItemID::pack_gold_2], 1);
    EXPECT_EQ(User::Instance()[ItemID::IAP_Count], 1);
    // Counts requests to the store, so the cancelled one is included, while IAP_Count above rises
    // for the completed purchase alone.
    EXPECT_EQ(store.purchases, 2);
}

TEST_F(ShopPopup, TheListScrollsWithoutBindingItsCellsAgain) {
    Shop();
    PopupShop* popup = Open();
    ASSERT_NE(popup, nullptr);
    engine::ScrollGrid& grid = *popup->grid.get();
    // With nothing to scroll, the checks below would pass without testing anything.
    ASSERT_GT(grid.maxScroll(), 0.f) << "three cells do not fit the panel";
    engine::GameObject* first = grid.CellFor(0);
    grid.SetScroll(grid.maxScroll());
    Step();
    // The first cell keeps its object even when the list stands at its end, so cells are not
    // handed over to other items while scrolling.
    EXPECT_EQ(grid.CellFor(0), first);
    EXPECT_EQ(grid.CellFor(2)->GetComponentInChildren<ShopItemCellView>()->packID, ItemID::pack_gold_2);
}
