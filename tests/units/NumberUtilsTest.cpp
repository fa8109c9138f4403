/*
 * Holds the shortening of numbers for display, and a coarser rounding, to tables of inputs chosen
 * mostly around their limits.
 */
#include <gtest/gtest.h>

#include <utility>

#include "units/NumberUtils.h"

TEST(NumberUtils, ToKMB) {
    // Numbers stay whole up to 99999. Beyond that K keeps one decimal, M two and B three, without
    // trailing zeros. The suffix is chosen before rounding, so 999999 gives 1000K, not 1M.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {12345, "12345"},
        {-120, "-120"},
        {99999, "99999"},
        {-99999, "-99999"},
        {100000, "100K"},
        {123456, "123.5K"},
        {123450, "123.5K"},
        {123449, "123.4K"},
        {-123456, "-123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {1205000, "1.21M"},
        {1200000, "1.2M"},
        {999999999, "1000M"},
        {1500000000, "1.5B"},
        {-1500000000, "-1.5B"},
        {1234567890, "1.235B"},
        {1000000000, "1B"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(NumberUtils::ToKMB(n), text) << n;
}

TEST(NumberUtils, Rounding) {
    // From 10000 in size, numbers go up to a multiple of their leading digit's unit: 12001 becomes
    // 20000, and -12001 becomes -10000.
    const std::pair<long long, long long> cases[] = {
        {0, 0},           {9999, 9999},       {-9999, -9999},   {10000, 10000},    {12001, 20000},
        {99999, 100000},  {150000, 200000},   {100000, 100000}, {999999, 1000000}, {1000001, 2000000},
        {-12001, -10000}, {-150000, -100000},
    };
    for (auto [n, rounded] : cases) EXPECT_EQ(NumberUtils::Rounding(n), rounded) << n;
}
