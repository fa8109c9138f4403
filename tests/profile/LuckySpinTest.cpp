#include <gtest/gtest.h>

#include "profile/LuckySpin.h"

TEST(LuckySpin, SectorOfTheNeedleAngle) {
    const std::pair<float, int> cases[] = {
        {0, 0},       // straight up: the top sector
        {44, 7},      // (360 - 44) / 45 = 7.02
        {315, 1},     // 45 degrees clockwise of the top
        {359.9f, 0},  // just clockwise of the top
        {316, 0},     // 44 degrees clockwise: still the first sector
        {180, 4},     // straight down
        {-45, 1},     // an angle not yet normalised reads as the needle shows it
        {720, 0},     // whole turns
        {-0.0001f, 0},
    };
    for (auto [degrees, sector] : cases) EXPECT_EQ(LuckySpin::Sector(degrees), sector) << degrees;
}

TEST(LuckySpin, SweepingClockwiseVisitsTheSectorsInOrder) {
    // 7 degrees a frame, as the needle turns: every sector is entered in turn, each for 6 or 7 frames.
    std::vector<int> visited;
    float angle = 0;
    for (int frame = 0; frame < 52; ++frame) {
        angle = LuckySpin::Normalize(angle - 7);
        const int sector = LuckySpin::Sector(angle);
        if (visited.empty() || visited.back() != sector) visited.push_back(sector);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
}

TEST(LuckySpin, MultiplierFromTheSectorLabel) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {{"x3", 3},
                                                                         {"x10", 10},
                                                                         {"x0", 0},
                                                                         {"x", std::nullopt},
                                                                         {"3", std::nullopt},
                                                                         {"X3", std::nullopt},
                                                                         {"x3.5", std::nullopt},
                                                                         {"x-2", std::nullopt},
                                                                         {"", std::nullopt},
                                                                         {"x99999", std::nullopt}};
    for (auto [label, mul] : cases) EXPECT_EQ(LuckySpin::Multiplier(label), mul) << label;
}

TEST(LuckySpin, APaymentFliesCoinsOfFiftyAndAddsTheRest) {
    const struct {
        std::int32_t gold, coins, remainder;
    } cases[] = {
        {1230, 10, 730},             // ten coins at most
        {120, 2, 20},    {0, 0, 0},  // nothing flies; the popup still closes after the flight
        {49, 0, 49},     {500, 10, 0}, {550, 10, 50},
    };
    for (const auto& c : cases) {
        const LuckySpin::Payment pay = LuckySpin::PaymentOf(c.gold);
        EXPECT_EQ(pay.coins, c.coins) << c.gold;
        EXPECT_EQ(pay.remainder, c.remainder) << c.gold;
        EXPECT_EQ(pay.coins * LuckySpin::kCoinGold + pay.remainder, c.gold)
            << "the player receives exactly G";
    }
}
