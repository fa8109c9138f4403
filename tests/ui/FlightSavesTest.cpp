// A reward flight writes the profile once, as it closes: the coins pay into memory as they land.
// Gold it pays from what is owed is owed in the file before the first coin flies, so a flight cut
// short loses nothing.
#include <functional>
#include <string>

#include "RewardPopupFixture.h"
#include "profile/DataPersistent.h"
#include "profile/UserDataFormat.h"
#include "support/PlatformTestSupport.h"
#include "support/ProfileWrites.h"
#include "ui/PopupSpin.h"

namespace {

struct FlightSaves : RewardPopupFixture {
    PopupSpin* OpenSpin(int reward) {
        User::Instance().OweReward(reward);  // as the battle's end leaves it
        PopupDoor::Open(SpinRequest{.isWin = true, .reward = reward});
        return Shown<PopupSpin>(PopupID::PopupSpin);
    }
};

}  // namespace

TEST_F(FlightSaves, EachFlightWritesOnceAtItsEnd) {
    const struct {
        const char* name;
        std::function<void(FlightSaves&)> prepare;  // before the writes are counted
        // Starts the flight; answers the gold it pays.
        std::function<int(FlightSaves&)> start;
        int writes;  // from the start to the flight's close
    } cases[] = {
        {"no-thanks on the spin: the reward already owed",
         [](FlightSaves& t) {
             t.OpenSpin(1230);
             Run(2.05f);  // the no-thanks line shows
         },
         [](FlightSaves& t) {
             t.Shown<PopupSpin>(PopupID::PopupSpin)->btnNoThanks->onClick.Invoke();
             return 1230;
         },
         1},
        {"a claim on the spin: the answered multiple is owed first, then the flight",
         [](FlightSaves& t) { t.OpenSpin(1000)->SetNeedleAngle(0); },
         [](FlightSaves& t) {
             PopupSpin* spin = t.Shown<PopupSpin>(PopupID::PopupSpin);
             spin->btnClaim->onClick.Invoke();
             return spin->mulReward;
         },
         2},
        {"a bare flight of ten coins", [](FlightSaves&) {},
         [](FlightSaves& t) {
             t.fx->ItemMove(ItemID::Gold, 10, {100, 100}, FxClaimItem::GoldCounterPoint(), 0,
                            [] { FxClaimItem::AddGold(50); }, {}, {});
             return 500;
         },
         1},
        {"gold paid in instalments: owed first, then the flight", [](FlightSaves&) {},
         [](FlightSaves& t) {
             t.fx->PayGold(3600, 3, {100, 100}, {});
             return 3600;
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        const int before = Gold();
        const ProfileWrites writes;
        const int paid = c.start(*this);
        Land();
        EXPECT_EQ(Gold(), before + paid);
        EXPECT_EQ(writes.count, c.writes);
        EXPECT_EQ(Stored().items.at(ItemID::Gold), before + paid);
        EXPECT_EQ(Stored().unpaidReward, 0);
        Run(0.5f);  // the next battle, if the spin leads there
    }
}

TEST_F(FlightSaves, AFlightCutShortOwesInTheFileWhatItHasNotSaved) {
    const int before = Gold();
    fx->PayGold(3600, 3, {100, 100}, {});
    Run(1.1f);  // the first coin is down, the second in the air
    ASSERT_EQ(Gold(), before + 1200);
    EXPECT_EQ(Stored().items.at(ItemID::Gold), before) << "the landed coin is in memory only";
    EXPECT_EQ(Stored().unpaidReward, 3600) << "a kill now pays the whole flight at the next start";
    Session::Reset();  // the flight is torn down in the air (a quit): what it paid is written
    EXPECT_EQ(Stored().items.at(ItemID::Gold), before + 1200);
    EXPECT_EQ(Stored().unpaidReward, 2400);
}
