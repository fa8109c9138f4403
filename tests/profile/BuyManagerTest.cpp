// The purchase broker: each way a price is paid (nothing, a video, a pack, the balances), each
// shortage with its notice, and what a success writes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ProfileFixture.h"
#include "core/Language.h"
#include "core/PopupDoor.h"
#include "profile/BuyManager.h"
#include "profile/PaidStore.h"
#include "profile/VideoAds.h"
#include "support/InstantStore.h"
#include "support/LanguageScope.h"

namespace {

struct Broker : ProfileFixture {
    std::vector<std::string> notices;  // "title|content"
    std::vector<bool> outcomes;
    std::vector<std::string> iap;
    int bannersHidden = 0;
    // How the next video request answers: true pays, false fails, none keeps the answer for later.
    std::optional<bool> videoAnswer = true;
    VideoAds::Callback pendingSuccess, pendingFail;
    AdLocation videoLocation = AdLocation::None;

    void SetUp() override {
        ProfileFixture::SetUp();
        Started();
        PopupDoor::notice = [this](std::string_view title, std::string_view content) {
            notices.push_back(std::string(title) + "|" + std::string(content));
        };
        VideoAds::showVideoReward = [this](AdLocation loc, VideoAds::Callback ok, VideoAds::Callback fail) {
            videoLocation = loc;
            if (!videoAnswer) {
                pendingSuccess = std::move(ok), pendingFail = std::move(fail);
            } else if (*videoAnswer) {
                ok();
            } else {
                fail();
            }
        };
        VideoAds::hideBanner = [this] { ++bannersHidden; };
        UserAnalytics::onIapPurchased = [this](ItemID pack) { iap.push_back(ToString(pack)); };
    }
    void TearDown() override {
        PopupDoor::notice = nullptr;
        VideoAds::showVideoReward = nullptr;
        VideoAds::hideBanner = nullptr;
        ProfileFixture::TearDown();
    }
    void Buy(std::vector<ItemValueFloat> price, AdLocation location = AdLocation::GoldUpLevelHero,
             std::vector<ItemValue> rewards = {}, BuyManager::ClaimDone claimed = {}) {
        BuyManager::Instance().Buy(
            std::move(price), std::move(rewards), [this](bool ok) { outcomes.push_back(ok); }, location,
            std::move(claimed));
    }
    static User& user() { return User::Instance(); }
};

}  // namespace

TEST_F(Broker, GoldIsPaidWholeOrTheShortItemIsNamed) {
    const struct {
        int gold;
        float price;
        bool ok;
        int left;
    } cases[] = {
        {2200, 2200, true, 0},      // exactly enough
        {2199, 2200, false, 2199},  // one short: nothing changes
        {2200, 2199.9f, true, 1},   // the amount is truncated toward zero when deducted
        {0, 0, true, 0},            // a price of nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " for " + std::to_string(c.price));
        user().Set(ItemID::Gold, c.gold);
        outcomes.clear(), notices.clear(), reports.clear();
        const int shortLines = log.Count("Not enough Gold");
        Buy({{ItemID::Gold, c.price}});
        EXPECT_EQ(outcomes, std::vector<bool>{c.ok});
        EXPECT_EQ(user()[ItemID::Gold], c.left);
        if (c.ok) {
            EXPECT_TRUE(notices.empty());
            EXPECT_NE(std::find(reports.begin(), reports.end(),
                                "spend_virtual_currency Gold " + std::to_string(c.gold - c.left) +
                                    " GoldUpLevelHero"),
                      reports.end())
                << "gold spent is reported with the purchase's placement";
        } else {
            EXPECT_EQ(notices, std::vector<std::string>{"ATTENTION|Insufficient  Gold !"});
            EXPECT_EQ(log.Count("Not enough Gold"), shortLines + 1);
        }
    }
}

TEST_F(Broker, EveryEntryIsTestedBeforeAnyIsDeducted) {
    user().Set(ItemID::Gold, 5000);
    user().Set(ItemID::Evolve, 3);
    Buy({{ItemID::Gold, 1000}, {ItemID::Evolve, 4}, {ItemID::ConQua, 1}});
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(user()[ItemID::Gold], 5000) << "no partial payment";
    EXPECT_EQ(notices, std::vector<std::string>{"ATTENTION|Insufficient  Evolve !"})
        << "the first short entry only";
}

TEST_F(Broker, TheShortageNoticeSpeaksThePlayersLanguage) {
    // The item is named by the string table where it has a name, else by its ItemID name.
    const struct {
        std::string_view language;
        ItemID item;
        const char* title;
        const char* text;
    } cases[] = {
        {Language::kEnglish, ItemID::Gold, "ATTENTION", "Insufficient  Gold !"},
        {Language::kEnglish, ItemID::Danh_Gan_1, "ATTENTION", "Insufficient  Danh Gan 1 !"},
        {Language::kChinese, ItemID::Gold, "注意", "金币不足！"},
        {Language::kChinese, ItemID::Evolve, "注意", "Evolve不足！"},
    };
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        notices.clear();
        user().Set(c.item, 0);
        Buy({{c.item, 1}});
        EXPECT_EQ(notices, std::vector<std::string>{std::string(c.title) + "|" + c.text}) << c.language;
        EXPECT_EQ(BuyManager::ShortageText(c.item), c.text);
    }
}

TEST_F(Broker, AnEmptyPriceSucceedsAtOnce) {
    user().Set(ItemID::Gold, 10);
    int claimed = 0;
    Buy({}, AdLocation::None, {}, [&] { ++claimed; });
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(user()[ItemID::Gold], 10);
    EXPECT_TRUE(BuyManager::Instance().requires_.empty());
}

TEST_F(Broker, AVideoPaysTheWholePriceOrFailsWithoutAMessage) {
    user().Set(ItemID::Gold, 100);
    Buy({{ItemID::Gold, 5000}, {ItemID::Ads, 1}}, AdLocation::BuyHero);
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the video pays, whatever the other entries";
    EXPECT_EQ(videoLocation, AdLocation::BuyHero);
    EXPECT_EQ(user()[ItemID::Gold], 100 - 5000) << "every entry is deducted on success";

    user().Set(ItemID::Gold, 100);
    videoAnswer = false;
    int claimed = 0;
    Buy({{ItemID::Ads, 1}}, AdLocation::BuyHero, {}, [&] { ++claimed; });
    EXPECT_EQ(outcomes.back(), false);
    EXPECT_TRUE(notices.empty()) << "a video not watched shows nothing";
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(user()[ItemID::Ads], -1) << "only the paid purchase deducted its Ads entry";
}

TEST_F(Broker, ALateVideoAnswerOfAReplacedPurchasePaysNothing) {
    user().Set(ItemID::Gold, 1000);
    videoAnswer.reset();
    Buy({{ItemID::Ads, 1}}, AdLocation::BuyHero);
    VideoAds::Callback late = std::move(pendingSuccess);
    videoAnswer = true;
    Buy({{ItemID::Gold, 300}});
    ASSERT_EQ(outcomes, std::vector<bool>{true});
    late();
    EXPECT_EQ(outcomes.size(), 1u) << "the earlier purchase's answer is ignored";
    EXPECT_EQ(user()[ItemID::Gold], 700);
    EXPECT_EQ(user()[ItemID::Ads], 0);
}

TEST_F(Broker, APackIsGrantedOnlyOnceTheStoreConfirmsIt) {
    using Outcome = PaidStore::Outcome;
    for (const Outcome outcome :
         {Outcome::Purchased, Outcome::Cancelled, Outcome::Failed, Outcome::Pending}) {
        const bool bought = outcome == Outcome::Purchased;
        SCOPED_TRACE(static_cast<int>(outcome));
        user().Set(ItemID::pack_remove_ads, 0), user().Set(ItemID::IAP_Count, 0);
        user().Set(ItemID::RemoveAds, 0), user().Set(ItemID::Gold, 0);
        outcomes.clear(), notices.clear(), iap.clear();
        bannersHidden = 0;
        test::InstantStore store;
        store.outcome = outcome;
        int claimed = 0;
        Buy({{ItemID::pack_remove_ads, 0}}, AdLocation::RemoveAds,
            {{ItemID::RemoveAds, 1}, {ItemID::Gold, 50}}, [&] { ++claimed; });
        EXPECT_EQ(store.purchases, 1);
        EXPECT_EQ(outcomes, std::vector<bool>{bought});
        EXPECT_TRUE(notices.empty()) << "the store's sheet tells the player";
        EXPECT_EQ(user()[ItemID::pack_remove_ads], bought ? 1 : 0);
        EXPECT_EQ(user()[ItemID::IAP_Count], bought ? 1 : 0);
        EXPECT_EQ(bannersHidden, bought ? 1 : 0);
        EXPECT_EQ(iap.size(), bought ? 1u : 0u);
        EXPECT_EQ(user()[ItemID::RemoveAds], bought ? 1 : 0);
        EXPECT_EQ(user()[ItemID::Gold], bought ? 50 : 0) << "the pack's rewards are the broker's to grant";
        EXPECT_EQ(claimed, bought ? 1 : 0);
        EXPECT_EQ(store.granted, bought ? 1 : 0) << "the store hears of the grant";
    }
}

TEST_F(Broker, WithoutAStoreAPackFailsAndGrantsNothing) {
    Buy({{ItemID::pack_buy_unit, 0}}, AdLocation::PackBuyUnit);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(user()[ItemID::pack_buy_unit], 0);
    EXPECT_EQ(user()[ItemID::IAP_Count], 0);
}

TEST_F(Broker, AShortageForgetsTheClaimCallback) {
    int claimed = 0;
    user().Set(ItemID::Gold, 1);
    Buy({{ItemID::Gold, 2}}, AdLocation::GoldUpLevelHero, {}, [&] { ++claimed; });
    Buy({});
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST(BuyManagerTruncate, TowardZeroWithinTheCounters) {
    const std::pair<float, std::int32_t> cases[] = {{2.9f, 2},          {-2.9f, -2},         {0.f, 0},
                                                    {1e12f, INT32_MAX}, {-1e12f, INT32_MIN}, {NAN, 0}};
    for (auto [amount, want] : cases) EXPECT_EQ(BuyManager::Truncate(amount), want) << amount;
}
