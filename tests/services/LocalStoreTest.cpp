// Our store: the sheet's outcomes, pending payments settling later (also after a restart), the
// receipts file (sealed, a damaged one kept aside), grants made exactly once whatever stops them,
// and restoring ad removal after the profile was lost.
#include <gtest/gtest.h>

#include <optional>

#include "app/Session.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/PersistentData.h"
#include "engine/ui/Button.h"
#include "profile/BuyManager.h"
#include "profile/DataPersistent.h"
#include "profile/PaidStore.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "services/LocalStore.h"
#include "services/StoreReceiptFormat.h"
#include "support/PlatformTestSupport.h"
#include "ui/PopupManager.h"

using MyGame::LocalStore;
using MyGame::StoreReceipt;
using MyGame::StoreReceipts;
using State = StoreReceipt::State;

namespace {
// Drives a real LocalStore the way a player and a launch would, in a scratch folder and on a fake
// clock. Start stands for one launch: it drops the running session, reads the profile again and
// lets a new store read the receipts and settings left in the folder, so files have to be written
// before it. A purchase goes from BuyManager::Buy to the store's sheet, is answered by pressing
// one of its buttons, and moves on only while Run steps frames. What comes back is gathered in the
// fixture: callback results in outcomes, units in placed, purchase reports in iap. Checks compare
// these with the profile's counters and with the receipts, both in memory and on disk.
struct StoreFixture : ::testing::Test {
    engine::test::TempFolder folder;
    engine::test::LogCapture log;
    // One entry per callback. Tests compare the whole vector, so a callback that came twice fails
    // just as a wrong answer does.
    std::vector<bool> outcomes;
    std::vector<ItemID> placed;  // units the broker put on the "board"
    // The canPlace hook reads this through the fixture at each call, so a test can change it in
    // the middle of a purchase without a new Start.
    bool boardHasRoom = true;
    // Start does not clear this, so it gathers the reports of a whole test, over any restarts in
    // it.
    std::vector<std::string> iap;

    void SetUp() override {
        engine::PersistentData::SetFolder(folder.Path());
        engine::AtomicFile::SetSyncEnabled(false);
        // The clock stands still unless a test calls AdvanceFake, so stepping frames does not
        // bring a pending payment closer to settling.
        engine::DeviceClock::SetFake(
            engine::DeviceClock::Clock::time_point(std::chrono::seconds(1'800'000'000)));
        // Comes last because the profile and the store read the folder and the clock set above.
        Start();
    }
    void TearDown() override {
        // The session goes first, while the hooks and the folder it may still use are in place.
        // The unit hooks hold a pointer to this fixture and must not outlive it, so they are
        // emptied next.
        Session::Reset();
        BuyManager::units = {};
        UserAnalytics::Disconnect();
        User::Instance().ResetForTests();
        engine::DeviceClock::ClearFake();
        engine::AtomicFile::SetSyncEnabled(true);
        engine::PersistentData::Reset();
    }
    // A start of the game: the profile read from its file, a fresh store reading its own.
    LocalStore& Start() {
        // The old store has to be gone before the profile is reset and read again, otherwise two
        // launches would overlap. For the same reason the reference returned below is good only
        // until the next Start or Session::Reset.
        Session::Reset();
        User::Instance().ResetForTests();
        User::Instance().Init();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Empty");
        BuyManager::units = {.canPlace = [this](ItemID) { return boardHasRoom; },
                             .place = [this](ItemID unit) { placed.push_back(unit); }};
        UserAnalytics::onIapPurchased = [this](ItemID pack) { iap.push_back(ToString(pack)); };
        auto& store = engine::GameObject::Create("Managers").AddComponent<LocalStore>();
        store.Init();
        return store;
    }
    // Dereferences the instance unchecked, so it may be called only while a store exists, not
    // after a bare Session::Reset.
    static LocalStore& Store() { return *LocalStore::Instance(); }
    // The backup goes too, so that neither copy can carry a receipt into the next case. Removing a
    // file that does not exist is no error here.
    void ForgetReceipts() const {
        std::filesystem::remove(folder / LocalStore::kPath);
        std::filesystem::remove(folder / (std::string(LocalStore::kPath) + ".bak"));
    }
    // Replaces the whole file, so a second call drops the settings of the first. The tests follow
    // it with Start, which brings up a store that reads them.
    void Settings(const std::string& json) { engine::test::WriteFile(folder / "LocalAdNetwork.json", json); }
    // The first list is the price in items. A pack is listed with amount 0 and paid for through
    // the store, while an ordinary item is paid from the profile, as with the 10 Gold in a later
    // test.
    void Buy(ItemID pack, std::vector<ItemValue> rewards = {}) {
        BuyManager::Instance().Buy(
            {{pack, 0}}, std::move(rewards), [this](bool ok) { outcomes.push_back(ok); },
            AdLocation::ShopGold);
    }
    // The assertion leaves only this helper, not the calling test. It keeps a hidden or missing
    // button from being clicked, so a sheet in the wrong state shows up here first.
    static void Press(engine::Button* button) {
        ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
        button->Click();
    }
    // Turns seconds into whole frames of 1/60 s, rounding down: 0.6 s gives 36 frames, 0.1 s gives
    // 6, and 1/60 s gives exactly one.
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::Frame::Step(1 / 60.f);
    }
    // Gives the text's key, not its translated wording, so the checks do not depend on a language.
    // Empty means that no status is showing.
    static std::string Shown() {
        engine::Text* status = Store().sheet()->statusText();
        return status && status->gameObject().activeInHierarchy() ? status->Key() : "";
    }
    static State StateOf(std::size_t i) { return Store().receipts().at(i).state; }
    static std::int32_t Count(ItemID id) { return User::Instance()[id]; }
    // Decodes the file itself instead of asking the store, so a state that was changed in memory
    // but not written is caught. The span only views the bytes, which therefore have to live until
    // Decode returns.
    StoreReceipts StoredReceipts() const {
        const std::string bytes = engine::test::ReadFile(folder / LocalStore::kPath);
        return DataPersistent::Decode<StoreReceipts>(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
};
}  // namespace

TEST_F(StoreFixture, TheSheetShowsEachOutcomeAndOnlyABoughtPackIsGranted) {
    const struct {
        const char* outcome;
        bool pressCancel;
        const char* shown;
        bool ok;
        std::int32_t packs;
        std::optional<State> receipt;
    } cases[] = {
        {"buy", false, "store.purchased", true, 1, State::Granted},
        {"buy", true, "store.cancelled", false, 0, std::nullopt},  // the player's CANCEL
        {"cancel", false, "store.cancelled", false, 0, std::nullopt},
        {"fail", false, "store.failed", false, 0, std::nullopt},
        {"pending", false, "store.pending", false, 0, State::Pending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (c.pressCancel ? " (CANCEL pressed)" : ""));
        // Folder and profile outlast a pass of the loop, so what the case before left must be
        // cleared. The zeros below have to reach the profile's file, because Start reads it again.
        ForgetReceipts();
        User::Instance().Set(ItemID::pack_remove_ads, 0);
        User::Instance().Set(ItemID::RemoveAds, 0);
        Settings(std::string(R"({"store": {"pack_remove_ads": {"outcome": ")") + c.outcome +
                 R"(", "seconds": 0.5}}})");
        Start();
        outcomes.clear();
        Buy(ItemID::pack_remove_ads, {{ItemID::RemoveAds, 1}});
        ASSERT_TRUE(Store().sheet()->choosing());
        EXPECT_TRUE(PaidStore::Waiting()) << "the back key is the sheet's";
        EXPECT_EQ(Count(ItemID::pack_remove_ads), 0) << "nothing is granted on the press";
        Press(c.pressCancel ? Store().sheet()->cancelButton() : Store().sheet()->buyButton());
        // CANCEL is answered within the press, so no frames are run for it. The other answers take
        // the 0.5 s from the settings, which the 36 frames of Run(0.6f) outlast.
        if (!c.pressCancel) {
            EXPECT_EQ(Shown(), "store.paying");
            EXPECT_TRUE(outcomes.empty()) << "the store has not answered yet";
            Run(0.6f);
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(outcomes, std::vector<bool>{c.ok});
        EXPECT_EQ(Count(ItemID::pack_remove_ads), c.packs);
        EXPECT_EQ(Count(ItemID::RemoveAds), c.packs);
        // A cancelled or failed payment leaves no receipt at all, while a pending one does, since
        // it has to be found again later.
        ASSERT_EQ(Store().receipts().size(), c.receipt ? 1u : 0u);
        if (c.receipt) {
            EXPECT_EQ(StoredReceipts().receipts.at(0).state, *c.receipt) << "on disk";
        }
        Run(LocalStore::kOutcomeSeconds + 0.1f);
        EXPECT_FALSE(Store().sheet()->shown()) << "the outcome closes by itself";
        EXPECT_EQ(Count(ItemID::pack_remove_ads), c.packs) << "granted once";
    }
}

TEST_F(StoreFixture, PricesComeFromTheCatalogueAndItsSettings) {
    EXPECT_EQ(PaidStore::PriceText(ItemID::pack_remove_ads), "$2.99");
    EXPECT_EQ(PaidStore::PriceText(ItemID::pack_gold_1), "$1.99");
    EXPECT_EQ(PaidStore::PriceText(ItemID::Gold), "") << "not a product";
    // The price is taken as written, with its comma and euro sign, and is not parsed as a number.
    // The "rewarded" section shows that the file is shared with the ad settings and that these do
    // not disturb the store's part.
    Settings(R"({"rewarded": {"fillRate": 1}, "store": {"pack_buy_unit": {"price": "4,99 €"}}})");
    Start();
    EXPECT_EQ(PaidStore::PriceText(ItemID::pack_buy_unit), "4,99 €");
}

TEST_F(StoreFixture, ABadSettingIsNamedAndTheCatalogueKeepsItsDefaults) {
    const struct {
        const char* json;
        const char* named;
    } cases[] = {
        {R"({"store": {"pack_gold_1": {"price": 5}}})", "store.pack_gold_1.price"},
        {R"({"store": {"pack_gold_1": {"outcome": "maybe"}}})", "store.pack_gold_1.outcome"},
        {R"({"store": {"pack_gold_1": {"seconds": -1}}})", "store.pack_gold_1.seconds"},
        {R"({"store": {"Gold": {}}})", "store.Gold"},
        {R"({"store": {"pack_gold_1": {"colour": "red"}}})", "store.pack_gold_1.colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // The error must give both the file and the dotted path of the bad entry. Parsing still
        // returns usable settings: a refused price of 5 leaves "$1.99", and a refused outcome
        // leaves Buy.
        const auto s = MyGame::LocalStoreSettings::Parse(c.json, "LocalAdNetwork.json", &error);
        EXPECT_NE(error.find("LocalAdNetwork.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(s.Of(ItemID::pack_gold_1)->price, "$1.99");
        EXPECT_EQ(s.Of(ItemID::pack_gold_1)->outcome, MyGame::LocalStoreSettings::Outcome::Buy);
    }
}

TEST_F(StoreFixture, APendingPaymentIsGrantedWhenItCompletesEvenAfterARestart) {
    // With "seconds" at 0 the sheet answers within the press, so "store.pending" is checked
    // without running a frame. The 60 seconds until the payment settles are counted on the device
    // clock.
    Settings(R"({"store": {"pack_gold_1": {"outcome": "pending", "seconds": 0, "pendingSeconds": 60},
                           "pack_gold_2": {"outcome": "pending", "seconds": 0, "pendingSeconds": 60,
                                           "settles": "fail"}}})");
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "across a restart" : "in the same run");
        ForgetReceipts();
        User::Instance().Set(ItemID::pack_gold_1, 0);
        User::Instance().Set(ItemID::Gold, 0);
        Start();
        outcomes.clear();
        for (const ItemID pack : {ItemID::pack_gold_1, ItemID::pack_gold_2}) {
            Buy(pack, {{ItemID::Gold, 30000}});
            Press(Store().sheet()->buyButton());
            EXPECT_EQ(Shown(), "store.pending");
            // Lets the sheet close by itself before the second pack is bought.
            Run(LocalStore::kOutcomeSeconds + 0.1f);
        }
        EXPECT_EQ(outcomes, (std::vector<bool>{false, false})) << "nothing granted yet";
        EXPECT_EQ(Count(ItemID::Gold), 0);
        // The pending receipts now exist only in the file. The fake clock keeps its time over the
        // restart, so the same 59 + 1 seconds settle them in both passes.
        if (restart) Start();
        engine::DeviceClock::AdvanceFake(std::chrono::seconds(59));
        Run(0.1f);
        EXPECT_EQ(Count(ItemID::pack_gold_1), 0) << "a second early";
        engine::DeviceClock::AdvanceFake(std::chrono::seconds(1));
        Run(0.1f);
        EXPECT_EQ(Count(ItemID::pack_gold_1), 1);
        EXPECT_EQ(Count(ItemID::pack_gold_2), 0) << "that one failed";
        // Both packs promise 30000, so 60000 here would mean that the failed payment was paid out
        // as well.
        EXPECT_EQ(Count(ItemID::Gold), 30000) << "the gold the pack was bought for";
        EXPECT_EQ(StateOf(0), State::Granted);
        EXPECT_EQ(StateOf(1), State::Failed);
        Start();
        Run(0.2f);
        EXPECT_EQ(Count(ItemID::Gold), 30000) << "granted once";
    }
}

// A receipt in Granting is judged by comparing countBefore, the pack's counter when the grant
// began, with the counter in the profile. Equal, as in 0 and 0 or 1 and 1, means the grant was
// never saved and is made now. A higher counter, 0 against 1, means it was saved, and only the
// receipt is still to be marked Granted. Purchased is granted outright and Granted is left alone.
TEST_F(StoreFixture, AGrantCutShortByAQuitIsFinishedOnceAtTheNextStart) {
    // What a receipts file may hold when the game stopped after the store confirmed a payment.
    const struct {
        const char* when;
        State state;
        std::int64_t countBefore;
        std::int32_t profileCount;  // the pack's counter the profile saved
        std::int32_t expected;
    } cases[] = {
        {"before the grant began", State::Purchased, -1, 0, 1},
        {"the grant begun, not saved", State::Granting, 0, 0, 1},
        {"the grant saved, the store not told", State::Granting, 0, 1, 1},
        {"a second pack, the first long granted", State::Granting, 1, 1, 2},
        {"granted and recorded", State::Granted, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        User::Instance().Set(ItemID::pack_gold_1, c.profileCount);
        User::Instance().Set(ItemID::Gold, 0);
        StoreReceipts stored;
        stored.receipts.push_back({.orderId = "LS-1",
                                   .productId = "merge_legion.gold_small",
                                   .pack = ItemID::pack_gold_1,
                                   .state = c.state,
                                   .countBefore = c.countBefore,
                                   .rewards = {{ItemID::Gold, 500}}});
        ASSERT_TRUE(DataPersistent::SaveData(LocalStore::kPath, &stored, true));
        Start();
        Run(0.1f);
        EXPECT_EQ(Count(ItemID::pack_gold_1), c.expected);
        // Gold was set to 0 above, so 500 appears only where the grant is made in this launch. In
        // the row with 0 against 1 it stays 0, because the counter proves the rewards were already
        // handed over.
        EXPECT_EQ(Count(ItemID::Gold), c.expected > c.profileCount ? 500 : 0);
        EXPECT_EQ(StoredReceipts().receipts.at(0).state, State::Granted);
        Start();
        Run(0.1f);
        EXPECT_EQ(Count(ItemID::pack_gold_1), c.expected) << "never twice";
    }
}

TEST_F(StoreFixture, AnUnfinishedGrantIsSettledBeforeAnotherOfTheSamePack) {
    // Listed after a later purchase of the same pack, the grant the quit cut short must be judged
    // by the counter it noted, before the other moves it.
    User::Instance().Set(ItemID::pack_gold_1, 0);
    User::Instance().Set(ItemID::Gold, 0);
    StoreReceipts stored;
    stored.receipts.push_back({.orderId = "LS-2",
                               .productId = "merge_legion.gold_small",
                               .pack = ItemID::pack_gold_1,
                               .state = State::Purchased,
                               .rewards = {{ItemID::Gold, 100}}});
    stored.receipts.push_back({.orderId = "LS-1",
                               .productId = "merge_legion.gold_small",
                               .pack = ItemID::pack_gold_1,
                               .state = State::Granting,
                               .countBefore = 0,
                               .rewards = {{ItemID::Gold, 100}}});
    ASSERT_TRUE(DataPersistent::SaveData(LocalStore::kPath, &stored, true));
    Start();
    Run(0.1f);
    // Taken in list order, LS-2 would raise the counter from 0 to 1, and LS-1, which noted 0,
    // would then look as if it had been saved. That would end at 1 pack and 100 gold instead of 2
    // and 200.
    EXPECT_EQ(Count(ItemID::pack_gold_1), 2);
    EXPECT_EQ(Count(ItemID::Gold), 200);
}

TEST_F(StoreFixture, APaymentConfirmedAfterItsBuyerIsGoneIsGrantedOnce) {
    Settings(R"({"store": {"pack_buy_unit": {"seconds": 1}}})");
    Start();
    // The pack's popup: its callback finds it gone.
    auto* popup = &engine::GameObject::Create("PopupInAppBuyUnit");
    // Turns null once the popup is destroyed. The callback holds a copy of it, so it can run late
    // without touching a dead object.
    engine::Ref<engine::GameObject> self(popup);
    int closes = 0;
    BuyManager::Instance().Buy(
        {{ItemID::pack_buy_unit, 0}}, {{ItemID::Danh_Gan_5, 1}},
        [self, &closes](bool ok) {
            if (self.get() && ok) ++closes;
        },
        AdLocation::PackBuyUnit);
    Press(Store().sheet()->buyButton());
    engine::GameObject::Destroy(popup);  // the popup closes while the store is at work
    Run(0.1f);
    // Another purchase meanwhile takes the broker's fields.
    User::Instance().Set(ItemID::Gold, 100);
    // An ordinary purchase goes through the same BuyManager while the pack is still being paid
    // for. The pack's rewards must therefore come from what the store kept, not from what the
    // broker holds at the time: the unit is still placed, and Gold goes from 100 to 90.
    BuyManager::Instance().Buy(
        {{ItemID::Gold, 10}}, {}, [this](bool ok) { outcomes.push_back(ok); }, AdLocation::GoldUpLevelHero);
    Run(1.2f);
    EXPECT_EQ(placed, std::vector<ItemID>{ItemID::Danh_Gan_5});
    EXPECT_EQ(Count(ItemID::pack_buy_unit), 1);
    EXPECT_EQ(Count(ItemID::IAP_Count), 1);
    EXPECT_EQ(iap, std::vector<std::string>{"pack_buy_unit"});
    // The popup was gone when the payment was confirmed, so the callback had nothing left to
    // close. The grant does not depend on it.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(Count(ItemID::Gold), 90);
    Run(3);
    EXPECT_EQ(placed.size(), 1u) << "placed once";
}

TEST_F(StoreFixture, AUnitWithNoRoomWaitsWithTheStoreUntilThereIsRoom) {
    Settings(R"({"store": {"pack_buy_unit": {"seconds": 0}}})");
    Start();
    boardHasRoom = false;
    Buy(ItemID::pack_buy_unit, {{ItemID::Danh_Xa_4, 1}});
    Press(Store().sheet()->buyButton());
    // The buyer is told false although the payment went through, because the pack could not be
    // handed over. The receipt stays at Purchased, which is what lets a later frame try again.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(Count(ItemID::pack_buy_unit), 0) << "nothing half granted";
    EXPECT_EQ(StateOf(0), State::Purchased);
    Run(1);
    // No new press or restart is needed: the store asks for room again as frames go by and makes
    // the grant within the next six.
    boardHasRoom = true;
    Run(0.1f);
    EXPECT_EQ(placed, std::vector<ItemID>{ItemID::Danh_Xa_4});
    EXPECT_EQ(Count(ItemID::pack_buy_unit), 1);
}

TEST_F(StoreFixture, ADamagedReceiptsFileIsKeptAsideAndNothingElseIsLost) {
    User::Instance().Set(ItemID::Gold, 1234);
    // Kept byte for byte, to show that a start with a damaged receipts file does not rewrite the
    // profile.
    const std::string profile = engine::test::ReadFile(folder / "UserDataPath");
    engine::test::WriteFile(folder / LocalStore::kPath, "not a receipts file at all");
    // This reference is used only up to the second Start below, which replaces the store.
    LocalStore& store = Start();
    EXPECT_TRUE(store.receipts().empty());
    ASSERT_EQ(store.readReport().movedAside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(store.readReport().movedAside[0]));
    EXPECT_EQ(engine::test::ReadFile(folder / "UserDataPath"), profile);
    EXPECT_EQ(Count(ItemID::Gold), 1234);
    // The store goes on: a purchase is kept in a new file.
    Settings(R"({"store": {"pack_gold_1": {"seconds": 0}}})");
    Start();
    Buy(ItemID::pack_gold_1);
    Press(Store().sheet()->buyButton());
    EXPECT_EQ(StoredReceipts().receipts.size(), 1u);
}

TEST_F(StoreFixture, RestoreGrantsAdRemovalAgainAfterTheProfileWasLost) {
    Settings(R"({"store": {"pack_remove_ads": {"seconds": 0}, "pack_gold_1": {"seconds": 0}}})");
    Start();
    for (const ItemID pack : {ItemID::pack_remove_ads, ItemID::pack_gold_1}) {
        Buy(pack, pack == ItemID::pack_remove_ads ? std::vector<ItemValue>{{ItemID::RemoveAds, 1}}
                                                  : std::vector<ItemValue>{{ItemID::Gold, 30000}});
        Press(Store().sheet()->buyButton());
        Run(LocalStore::kOutcomeSeconds + 0.1f);
    }
    EXPECT_EQ(PaidStore::Restore(), 0) << "the profile holds what was bought";
    // Both copies of the profile go while the receipts stay, so the receipts are the only record
    // left of the purchases.
    std::filesystem::remove(folder / "UserDataPath");
    std::filesystem::remove(folder / "UserDataPath.bak");
    Start();
    ASSERT_EQ(Count(ItemID::RemoveAds), 0);
    // Counts the packs given back. Of the two granted receipts only ad removal qualifies, as a
    // lasting purchase. The next call finds it in the profile and returns 0.
    EXPECT_EQ(PaidStore::Restore(), 1);
    EXPECT_EQ(Count(ItemID::pack_remove_ads), 1);
    EXPECT_EQ(Count(ItemID::RemoveAds), 1);
    EXPECT_EQ(Count(ItemID::IAP_Count), 1);
    EXPECT_EQ(Count(ItemID::pack_gold_1), 0) << "gold, spent or not, is not given again";
    EXPECT_EQ(Count(ItemID::Gold), User::Instance()[ItemID::Gold]);
    EXPECT_EQ(iap.size(), 2u) << "a restore is no new payment";
    EXPECT_EQ(PaidStore::Restore(), 0);
    Start();
    EXPECT_EQ(Count(ItemID::RemoveAds), 1) << "saved";
}

TEST_F(StoreFixture, WithoutAStoreNoPackIsSoldOrPriced) {
    Session::Reset();  // the store is gone
    EXPECT_EQ(PaidStore::PriceText(ItemID::pack_remove_ads), "");
    Buy(ItemID::pack_remove_ads, {{ItemID::RemoveAds, 1}});
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Count(ItemID::RemoveAds), 0);
    // -1 means there was no store to ask, as distinct from 0, where a store had nothing to give
    // back.
    EXPECT_EQ(PaidStore::Restore(), -1);
}

TEST_F(StoreFixture, TheBackKeyIsTheSheetsWhileItShows) {
    auto& popups = Korvel::Core::PopupManager::Create(
        {{PopupID::PopupInAppBuyUnit,
          {"Pack", [](engine::GameObject& root) {
               auto& popup = root.AddComponent<Korvel::Core::Popup>();
               popup.btnClose = &engine::GameObject::Create("Close", &root).AddComponent<engine::Button>();
           }}}});
    Run(0.1f);
    popups.OpenPopup<Korvel::Core::Popup>(PopupID::PopupInAppBuyUnit);
    Korvel::Core::Popup* pack = popups.GetPopup(PopupID::PopupInAppBuyUnit);
    ASSERT_NE(pack, nullptr);
    Buy(ItemID::pack_buy_unit, {{ItemID::Danh_Gan_5, 1}});
    // One key press: the key goes in, a single frame handles it, and BeginFrame starts the input
    // afresh so that the next call counts as a press of its own.
    const auto back = [] {
        engine::Input::Back();
        Run(1 / 60.f);
        engine::Input::BeginFrame();
    };
    back();
    EXPECT_EQ(Shown(), "store.cancelled") << "the back key is CANCEL";
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(pack->shown()) << "the popup under the sheet stays";
    back();
    EXPECT_FALSE(Store().sheet()->shown()) << "then OK";
    // The press that closed the sheet must not reach the popup underneath as well. It takes a
    // third press to close that one.
    EXPECT_FALSE(pack->isClosing);
    back();
    EXPECT_TRUE(pack->isClosing) << "the popup's own back key, once the sheet is gone";
    EXPECT_TRUE(placed.empty());
}
