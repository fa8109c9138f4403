#include <string>
#include <vector>

#include "RewardFixture.h"
#include "battle/BaseScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {
constexpr engine::Vec2 kFrom{270, 480}, kTo{40, 40};
}  // namespace

TEST_F(RewardFixture, InstalmentsPayTheWholeAmountAsTheCoinsLand) {
    const struct {
        std::int32_t gold, parts, each;
    } cases[] = {
        {8000, 5, 1600},  // the new-character reward at level 3
        {3600, 3, 1200},  // a chest of three coins
        {3600, 2, 1800},
        {1000, 3, 333},  // n x (G / n): the rest of the division is not paid
    };
    for (const auto& c : cases) {
        const int before = Gold();
        std::vector<int> steps;
        GameEvent::OnItemChanged.Clear();
        GameEvent::OnItemChanged.Add([&steps](ItemID id, int value) {
            if (id == ItemID::Gold) steps.push_back(value);
        });
        int closed = 0;
        fx->PayGold(c.gold, c.parts, kFrom, [&closed] { ++closed; });
        EXPECT_EQ(fx->InAir(), 1) << "the first coin leaves at once";
        Run(0.95f);
        EXPECT_EQ(Gold(), before) << "nothing is paid before a coin lands";
        Run(5);
        ASSERT_EQ(static_cast<int>(steps.size()), c.parts) << c.gold;
        for (int i = 0; i < c.parts; ++i) EXPECT_EQ(steps[static_cast<size_t>(i)], before + c.each * (i + 1));
        EXPECT_EQ(Gold(), before + c.parts * c.each);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(Locked());
    }
}

TEST_F(RewardFixture, AFlightRunsItsStepsInOrderOnRealTime) {
    engine::Time::timeScale = 0;  // a paused popup does not hold the coins
    std::vector<std::string> events;
    auto at = [&events](const char* what) {
        return
            [&events, what] { events.push_back(what + (" " + std::to_string(engine::Time::frameCount()))); };
    };
    const int64_t start = engine::Time::frameCount();
    fx->ItemMove(ItemID::Gold, 2, kFrom, kTo, 0, at("each"), at("all"), at("close"));
    EXPECT_TRUE(Locked()) << "touches are swallowed from the start";
    Run(3);
    // Coins leave 0.2 s apart and fly 1 s; the end waits for the last one, the close half a second more.
    const auto frame = [start](int n) { return std::to_string(start + n); };
    EXPECT_EQ(events, (std::vector<std::string>{"each " + frame(60), "each " + frame(72), "all " + frame(72),
                                                "close " + frame(102)}));
    EXPECT_FALSE(Locked());
    EXPECT_EQ(fx->Flights(), 0);
}

TEST_F(RewardFixture, NoCoinStillEndsTheFlightInTheNextFrame) {
    int all = 0, closed = 0;
    fx->ItemMove(
        ItemID::Gold, 0, kFrom, kTo, 0, {}, [&all] { ++all; }, [&closed] { ++closed; });
    EXPECT_EQ(all, 0);
    Step();
    EXPECT_EQ(all, 1);
    Run(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Locked());
}

TEST_F(RewardFixture, ADelayWaitsBeforeTheFirstCoin) {
    int landed = 0;
    fx->ItemMove(ItemID::Gold, 1, kFrom, kTo, 0.5f, [&landed] { ++landed; }, {}, {});
    EXPECT_EQ(fx->InAir(), 0);
    Run(1.45f);
    EXPECT_EQ(landed, 0);
    Run(0.1f);
    EXPECT_EQ(landed, 1);
}

TEST_F(RewardFixture, TheLockStaysUntilEveryOverlappingFlightHasEnded) {
    int closed = 0;
    fx->PayGold(400, 2, kFrom, [&closed] { ++closed; });
    Run(0.5f);
    fx->PayGold(900, 3, kFrom, [&closed] { ++closed; });
    EXPECT_EQ(fx->lockCount, 2);
    engine::Canvas::LayoutAndDraw(nullptr);
    EXPECT_EQ(engine::Canvas::Raycast({270, 480}), fx->lockUI.get()) << "a press anywhere meets the lock";
    Run(1.3f);  // the first has closed at 1.5 s; the second closes at 0.5 + 0.2 + 1 + 0.5 s
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Locked()) << "the second is still under way";
    Run(0.5f);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(Gold(), 512 + 400 + 900);
}

TEST_F(RewardFixture, ThePopupThatPaidMayGoMidFlightWithoutLosingAPayment) {
    // The opener's object is gone long before the coins land: what it handed the flight still runs
    // once each, and what it captured by handle reads as none.
    engine::GameObject& popup = engine::GameObject::Create("Popup");
    engine::Ref<engine::GameObject> opener(&popup);
    int closedOnGone = 0;
    fx->PayGold(1230, 4, kFrom, [opener, &closedOnGone] {
        if (!opener.get()) ++closedOnGone;
    });
    Run(0.3f);
    engine::GameObject::Destroy(&popup);
    Run(3);
    EXPECT_EQ(Gold(), 512 + 4 * (1230 / 4));
    EXPECT_EQ(closedOnGone, 1);
}

TEST_F(RewardFixture, EverySceneStartLiftsTheLockAndKeepsTheLayerAbove) {
    fx->LockUI();
    fx->canvas->sortingOrder = 3;
    Korvel::Core::BaseScene::handUICamera(nullptr);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(fx->lockCount, 0);
    EXPECT_EQ(fx->canvas->sortingOrder, FxClaimItem::kSortingOrder);
}
