// Buying tier-one units from the battle screen: prices, the video purchase and its spare count, where
// a bought unit lands.
#include <algorithm>
#include <optional>
#include <vector>

#include "battle/BoardGeometry.h"
#include "profile/VideoAds.h"
#include "support/BattleFixture.h"

namespace {

struct UnitBuying : BattleFixture {
    std::optional<bool> videoAnswer;  // none: the door stays empty, as with no ad manager
    int videosAsked = 0;

    void SetUp() override {
        BattleFixture::SetUp();
        VideoAds::showVideoReward = [this](AdLocation location, VideoAds::Callback ok,
                                           VideoAds::Callback fail) {
            ++videosAsked;
            EXPECT_EQ(location, AdLocation::BuyMeele) << "both kinds use the melee placement";
            if (videoAnswer.value_or(false))
                ok();
            else
                fail();
        };
    }
    void TearDown() override {
        VideoAds::showVideoReward = nullptr;
        BattleFixture::TearDown();
    }
    static User& Profile() { return User::Instance(); }
    static std::vector<int2> Slots() { return Profile().doiHinh().quanSlots; }
    static bool Taken(int2 pos) {
        const std::vector<int2> slots = Slots();
        return std::find(slots.begin(), slots.end(), pos) != slots.end();
    }
    // The saved formation holds tier-one melee units on every player slot but `free`.
    static void FillBoardBut(std::vector<int2> free) {
        DoiHinh& formation = Profile().doiHinh();
        formation = {};
        for (int x = 0; x < BoardGeometry::kColumns; ++x)
            for (int y = 0; y < Slot::Area_Y; ++y)
                if (std::find(free.begin(), free.end(), int2{x, y}) == free.end()) {
                    formation.quanIDs.push_back(ItemID::Danh_Gan_1);
                    formation.quanSlots.push_back({x, y});
                }
        Profile().Save();
    }
    static void CompleteTutorials() {
        Profile().SetCompletedTutID(TutID::Level1);
        Profile().SetCompletedTutID(TutID::Level2);
    }
    std::string MeelePrice() const { return screen->txtGoldMeele->text; }
    std::string RangePrice() const { return screen->txtGoldRange->text; }
    void PressMeele() const { screen->btnBuyMeele->onClick.Invoke(); }
    void PressRange() const { screen->btnBuyRange->onClick.Invoke(); }
};

}  // namespace

TEST_F(UnitBuying, GoldPricesRiseOnlyForTheKindBought) {
    Load();
    EXPECT_EQ(MeelePrice(), "288");
    EXPECT_EQ(RangePrice(), "288");
    Profile().Set(ItemID::Gold, 5000);
    PressMeele();
    PressMeele();
    EXPECT_EQ(Profile()[ItemID::Gold], 5000 - 288 - 416);
    EXPECT_EQ(Profile().GoldBuyMeele(), 544);
    EXPECT_EQ(MeelePrice(), "544");
    EXPECT_EQ(Profile().GoldBuyRange(), 288);
    EXPECT_EQ(RangePrice(), "288");
    EXPECT_EQ(Units(CharacterSide::Player).size(), 4u) << "two units bought onto the board";
    EXPECT_EQ(screen->txtGold->text, "4296") << "the counter follows the gold";
}

// The gold handler stays wired for the frame in which the gold falls below the price: the broker
// names the shortage and takes nothing, so the gold never goes below zero.
TEST_F(UnitBuying, AGoldPressWithTooLittleGoldBuysNothing) {
    Load();
    Profile().Set(ItemID::Gold, 100);
    const size_t before = Units(CharacterSide::Player).size();
    engine::test::LogCapture log;
    screen->OnBuyMeele();
    EXPECT_EQ(Profile()[ItemID::Gold], 100);
    EXPECT_EQ(Profile().GoldBuyMeele(), 288);
    EXPECT_EQ(Units(CharacterSide::Player).size(), before);
    EXPECT_EQ(log.Count("Insufficient  Gold !"), 1);
}

// The boundary of the video offer: gold equal to the price buys with gold, one short of it is a video.
TEST_F(UnitBuying, GoldEqualToThePriceBuysWithGold) {
    const struct {
        const char* name;
        std::int32_t gold;
        const char* shown;
        const char* icon;
    } cases[] = {
        {"one gold short", 415, "FREE", "art/icons/Ads.svg"},
        {"exactly the price", 416, "416", "art/icons/Gold.svg"},
        {"one gold over", 417, "416", "art/icons/Gold.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().Set(ItemID::Gold, c.gold);
        Profile().SetGoldBuyMeele(416);
        Profile().SetGoldBuyRange(416);
        Load();
        EXPECT_EQ(MeelePrice(), c.shown);
        EXPECT_EQ(RangePrice(), c.shown);
        EXPECT_EQ(screen->iconPiceMeele->picture, c.icon);
        EXPECT_EQ(screen->iconPiceRange->picture, c.icon);
    }
    // At exactly the price the press pays it all, and the next unit is offered for a video.
    Profile().Set(ItemID::Gold, 416);
    Load();
    PressMeele();
    EXPECT_EQ(videosAsked, 0);
    EXPECT_EQ(Profile()[ItemID::Gold], 0);
    EXPECT_EQ(MeelePrice(), "FREE");
}

TEST_F(UnitBuying, ShortGoldOffersTheUnitForAVideo) {
    Profile().Set(ItemID::Gold, 300);
    Profile().SetGoldBuyMeele(416);
    Load();
    EXPECT_EQ(MeelePrice(), "FREE");
    EXPECT_EQ(screen->iconPiceMeele->picture, "art/icons/Ads.svg");
    EXPECT_TRUE(screen->extraMeele->activeSelf()) << "the x2 badge of a video purchase";
    EXPECT_EQ(RangePrice(), "288") << "300 gold still pays a ranged unit";
    EXPECT_EQ(screen->iconPiceRange->picture, "art/icons/Gold.svg");
    EXPECT_FALSE(screen->extraRange->activeSelf());

    videoAnswer = true;
    PressMeele();
    EXPECT_EQ(videosAsked, 1);
    EXPECT_EQ(Profile()[ItemID::Gold], 300) << "a video purchase costs no gold";
    EXPECT_EQ(Profile().GoldBuyMeele(), 416) << "nor raises the price";
    EXPECT_EQ(Units(CharacterSide::Player).size(), 4u) << "one video, two units";
}

TEST_F(UnitBuying, AVideoPurchaseWithOneFreeSlotOwesTheSecondUnit) {
    CompleteTutorials();
    FillBoardBut({{3, 1}});
    Profile().Set(ItemID::Gold, 0);
    Load();
    videoAnswer = true;
    PressMeele();
    EXPECT_TRUE(Taken({3, 1}));
    EXPECT_EQ(Profile().ThuaSlotMeeleAds(), 1) << "the unit that found no slot is owed";
    EXPECT_FALSE(Profile().IsWatchAdsBuyUnit());
    EXPECT_EQ(screen->meeleGold, 0) << "so the next melee unit is free";
    EXPECT_FALSE(screen->btnBuyMeele->gameObject().activeSelf()) << "the board is full";
    EXPECT_EQ(Profile().ThuaSlotRangeAds(), 0) << "the other kind owes nothing";
}

TEST_F(UnitBuying, AnOwedUnitIsFreeAndClearsTheWholeDebt) {
    CompleteTutorials();
    Profile().SetThuaSlotMeeleAds(2);
    Profile().Set(ItemID::Gold, 1000);
    Load();
    EXPECT_EQ(MeelePrice(), "0");
    PressMeele();
    EXPECT_EQ(Profile()[ItemID::Gold], 1000);
    EXPECT_EQ(Profile().GoldBuyMeele(), 288) << "an owed unit leaves the price alone";
    EXPECT_EQ(Profile().ThuaSlotMeeleAds(), 0) << "one free unit settles any count";
    EXPECT_EQ(MeelePrice(), "288");
}

TEST_F(UnitBuying, AFailedVideoShowsTheNoticeAndBuysNothing) {
    Profile().Set(ItemID::Gold, 0);
    Load();
    engine::test::LogCapture log;
    videoAnswer = false;
    PressRange();
    EXPECT_EQ(log.Count("RETRY: Video Ads not available"), 1);
    EXPECT_EQ(Units(CharacterSide::Player).size(), 2u);
    EXPECT_TRUE(Profile().IsWatchAdsBuyUnit()) << "left set until a claim finds no slot";
    EXPECT_EQ(Profile().ThuaSlotRangeAds(), 0);
}

TEST_F(UnitBuying, WithoutAnAdManagerNoVideoIsReady) {
    VideoAds::showVideoReward = nullptr;
    Profile().Set(ItemID::Gold, 0);
    Load();
    engine::test::LogCapture log;
    PressMeele();
    EXPECT_EQ(log.Count("Video Ads not available"), 1);
    EXPECT_EQ(Units(CharacterSide::Player).size(), 2u);
}

TEST_F(UnitBuying, MeleeGoesToTheFrontAndRangedToTheBack) {
    CompleteTutorials();
    const struct {
        std::vector<int2> free;
        int2 meele, range;
    } cases[] = {
        {{{0, 0}, {1, 2}, {3, 2}, {4, 1}}, {1, 2}, {0, 0}},  // the front row, first in board order
        {{{4, 0}, {2, 1}, {0, 1}}, {0, 1}, {4, 0}},          // rows tie: the lower column first
        {{{3, 1}}, {3, 1}, {3, 1}},                          // the one free slot serves both
    };
    for (const auto& c : cases) {
        FillBoardBut(c.free);
        Load();
        ASSERT_NE(GameScene::GetAvailableMeleeSlot(), nullptr);
        EXPECT_EQ(GameScene::GetAvailableMeleeSlot()->position(), c.meele);
        EXPECT_EQ(GameScene::GetAvailableRangeSlot()->position(), c.range);
        Slot* any = GameScene::GetAvailableSlot();
        ASSERT_NE(any, nullptr);
        EXPECT_NE(std::find(c.free.begin(), c.free.end(), any->position()), c.free.end());
        engine::SceneManager::UnloadAll();
    }
    FillBoardBut({});
    Load();
    EXPECT_EQ(GameScene::GetAvailableSlot(), nullptr);
    EXPECT_EQ(GameScene::GetAvailableMeleeSlot(), nullptr);
    EXPECT_FALSE(screen->btnBuyMeele->gameObject().activeSelf()) << "no buying onto a full board";
    EXPECT_FALSE(screen->btnBuyRange->gameObject().activeSelf());
}

TEST_F(UnitBuying, TheFirstBattlesLandUnitsWhereTheTutorialPoints) {
    const struct {
        bool meele;
        std::vector<int2> taken;
        int2 lands;
    } cases[] = {
        {true, {{4, 0}}, {2, 0}},          // before Level2 the melee unit goes to (2, 0)
        {true, {{2, 0}, {4, 0}}, {0, 2}},  // unless it is taken: then to the front
        {false, {{2, 0}}, {0, 0}},         // before Level1 the ranged unit goes to (0, 0)
        {false, {{0, 0}, {2, 0}}, {1, 0}},
    };
    for (const auto& c : cases) {
        DoiHinh& formation = Profile().doiHinh();
        formation = {};
        for (int2 pos : c.taken) {
            formation.quanIDs.push_back(ItemID::Danh_Xa_1);
            formation.quanSlots.push_back(pos);
        }
        Profile().Set(ItemID::Gold, 1000);
        Load();
        c.meele ? PressMeele() : PressRange();
        EXPECT_EQ(Slots().back(), c.lands) << (c.meele ? "melee" : "ranged");
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(UnitBuying, ABoughtUnitIsSavedAndStandsOnTheBoardAtOnce) {
    CompleteTutorials();
    Load();
    PressRange();
    const int2 pos = Slots().back();
    EXPECT_EQ(Profile().doiHinh().quanIDs.back(), ItemID::Danh_Xa_1);
    Slot* slot = Layout()->FindSlot(pos);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->content(), nullptr);
    EXPECT_EQ(slot->content()->id, ItemID::Danh_Xa_1);
    EXPECT_EQ(slot->content()->characterSide, CharacterSide::Player);

    User::Instance().ResetForTests();  // as after a restart: the purchase is in the file
    User::Instance().Init();
    EXPECT_EQ(Profile().doiHinh().quanSlots.back(), pos);
    EXPECT_EQ(Profile().GoldBuyRange(), 416);
}
