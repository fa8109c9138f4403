// Each thing the player does on the board reaches the profile file in one write, however many
// values it changes (the gold, the next price, the formation, a hero a merge unlocks and its
// selection), and one that changes nothing writes nothing.
#include <filesystem>
#include <functional>
#include <vector>

#include "DragFixture.h"
#include "profile/UserHero.h"
#include "profile/VideoAds.h"
#include "support/ProfileWrites.h"

namespace {

struct SavesPerAction : DragFixture {
    void SetUp() override {
        DragFixture::SetUp();
        VideoAds::showVideoReward = [](AdLocation, VideoAds::Callback ok, VideoAds::Callback) { ok(); };
        PopupDoor::open = [](const PopupRequest&) {};  // the new-character card of an unlocking merge
    }
    void TearDown() override {
        VideoAds::showVideoReward = nullptr;
        DragFixture::TearDown();
    }
};

}  // namespace

TEST_F(SavesPerAction, OneWritePerActionOnTheBoard) {
    using ID = ItemID;
    const struct {
        const char* name;
        Formation board;
        int gold;
        std::function<void(SavesPerAction&)> act;
        // What shows the action happened (so a case that does nothing cannot pass as one write).
        std::function<bool()> done;
        int writes;
    } cases[] = {
        {"buy by gold",
         {{ID::Danh_Xa_1, {4, 0}}},
         5000,
         [](SavesPerAction& t) { t.screen->btnBuyMeele->onClick.Invoke(); },
         [] {
             return User::Instance()[ID::Gold] == 5000 - 288 &&
                    User::Instance().doiHinh().quanIDs.size() == 2;
         },
         1},
        {"buy by video (two units)",
         {{ID::Danh_Xa_1, {4, 0}}},
         0,
         [](SavesPerAction& t) { t.screen->btnBuyMeele->onClick.Invoke(); },
         [] { return User::Instance().doiHinh().quanIDs.size() == 3; },
         1},
        {"claim a unit",
         {{ID::Danh_Xa_1, {4, 0}}},
         0,
         [](SavesPerAction& t) { t.screen->ClaimMeele(); },
         [] { return User::Instance().doiHinh().quanIDs.size() == 2; },
         1},
        {"merge",
         {{ID::Danh_Gan_1, {0, 0}}, {ID::Danh_Gan_1, {2, 1}}},
         0,
         [](SavesPerAction& t) {
             t.Drag({0, 0}, {2, 1});
         },
         [] { return User::Instance().doiHinh().quanIDs == std::vector<ItemID>{ID::Danh_Gan_2}; },
         1},
        {"merge that unlocks and selects a hero",
         {{ID::Danh_Gan_3, {0, 0}}, {ID::Danh_Gan_3, {1, 0}}},
         0,
         [](SavesPerAction& t) {
             t.Drag({0, 0}, {1, 0});
         },
         [] {
             const UserHero* hero = User::Instance().GetHero(ID::Danh_Gan_4);
             return hero && hero->Unlocked() && User::Instance().UsingHero() == ID::Danh_Gan_4;
         },
         1},
        {"drag onto an empty slot",
         {{ID::Danh_Gan_1, {2, 0}}},
         0,
         [](SavesPerAction& t) {
             t.Drag({2, 0}, {1, 2});
         },
         [] {
             return User::Instance().doiHinh().quanSlots == std::vector<int2>{{1, 2}};
         },
         1},
        {"drag back onto its own slot",
         {{ID::Danh_Gan_1, {2, 0}}},
         0,
         [](SavesPerAction& t) {
             t.Drag({2, 0}, {2, 0});
         },
         [] {
             return User::Instance().doiHinh().quanSlots == std::vector<int2>{{2, 0}};
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        User& user = User::Instance();
        user.SetCompletedTutID(TutID::Level1);
        user.SetCompletedTutID(TutID::Level2);
        if (const UserHero* two = user.GetHero(ID::Danh_Gan_2); two && !two->Unlocked())
            user.UnlockHero(ID::Danh_Gan_2);
        user.Set(ID::Gold, c.gold);
        LoadWith(c.board);
        const ProfileWrites writes;
        c.act(*this);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(writes.count, c.writes);
        EXPECT_FALSE(user.SavePending()) << "nothing left unwritten at the action's end";
        engine::SceneManager::UnloadAll();
        User::Instance().ResetForTests();  // a new device for the next case
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        User::Instance().Init();
    }
}
