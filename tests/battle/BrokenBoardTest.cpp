// A board whose battle cannot be built (here: the level's only enemy has a broken skeleton, so no
// template) starts no battle: it says why once, the notice opens at every press that would start,
// buy or move something, and the profile keeps its level, gold and formation. A unit of the player's
// own that cannot be made only keeps its slot held; the battle goes on without it, and what cannot
// be bought is refused before it is paid.
#include <string>

#include "BrokenSkeletonFixture.h"
#include "core/PopupDoor.h"

namespace {

struct BrokenBoard : BrokenSkeletonFixture {
    int notices = 0;
    int starts = 0;
    void SetUp() override {
        BrokenSkeletonFixture::SetUp();
        PopupDoor::notice = [this](std::string_view, std::string_view) { ++notices; };
        User::Instance().Set(ItemID::Gold, 5000);
    }
    void TearDown() override {
        PopupDoor::notice = nullptr;
        BrokenSkeletonFixture::TearDown();
    }
    void Load(const Formation& units) {
        LoadWith(units, 0);  // level 1: one Danh_Gan_1 at (2, 3)
        GameEvent::OnStartGame.Add([this] { ++starts; });
    }
};

}  // namespace

TEST_F(BrokenBoard, AnEnemyThatCannotBeMadeLeavesTheBattleUnfoughtAndTheProfileAsItWas) {
    BreakSkeleton(ItemID::Danh_Gan_1);
    const Formation units{{ItemID::Danh_Xa_1, {0, 0}}, {ItemID::Danh_Xa_1, {2, 0}}};
    engine::test::LogCapture log;
    Load(units);
    EXPECT_NE(manager->battleFault().find("Danh_Gan_1 at (2, 3) cannot be made: "), std::string::npos)
        << manager->battleFault();
    EXPECT_NE(manager->battleFault().find("Danh_Gan_1.json"), std::string::npos) << "names the file";
    EXPECT_EQ(log.Count("The battle cannot be fought: Danh_Gan_1 at (2, 3)"), 1);
    EXPECT_EQ(notices, 1) << "the player is told at once";

    screen->btnPlay->onClick.Invoke();
    screen->btnBuyMeele->onClick.Invoke();
    screen->btnBuyRange->onClick.Invoke();
    Drag({0, 0}, {2, 0});  // would merge
    Run(5);
    EXPECT_EQ(notices, 4) << "Battle and both purchases";
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(manager->state(), GameState::Prepare);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(User::Instance()[ItemID::Gold], 5000);
    EXPECT_EQ(Saved(), units);
    EXPECT_EQ(PlayerBoard(), units);
}

TEST_F(BrokenBoard, APlayersOwnUnitThatCannotBeMadeStillFightsWithoutItAndIsNotBoughtForNothing) {
    BreakSkeleton(ItemID::Danh_Xa_1);
    Load({{ItemID::Danh_Gan_1, {0, 0}}, {ItemID::Danh_Xa_1, {4, 0}}});
    EXPECT_EQ(manager->battleFault(), "");
    EXPECT_EQ(notices, 0);

    engine::test::LogCapture log;
    screen->OnBuyRange();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(User::Instance()[ItemID::Gold], 5000) << "nothing paid";
    EXPECT_EQ(log.Count("Nothing bought: "), 1);
    EXPECT_EQ(Saved().size(), 2u);

    screen->OnBuyMeele();
    EXPECT_LT(User::Instance()[ItemID::Gold], 5000);
    EXPECT_EQ(Saved().size(), 3u) << "a kind that can be made is bought";

    screen->btnPlay->onClick.Invoke();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(manager->state(), GameState::Playing);
}
