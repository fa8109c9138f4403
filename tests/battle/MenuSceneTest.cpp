/*
 * Checks a table of screen sizes against the tablet test, which holds when width divided by
 * height, rounded to two decimals, is 0.75.
 */
#include <gtest/gtest.h>

#include "battle/MenuScene.h"

TEST(MenuScene, IsTabletRoundsToTwoDecimalsHalfToEven) {
    struct Case {
        // Width is the dividend, so 1024x768 gives 1.33 and fails, and a height of zero must
        // answer false too.
        int width, height;
        bool tablet;
    } cases[] = {
        {768, 1024, true},                        // 0.75
        {1536, 2048, true},                       // 0.75
        {749, 1000, true},                        // 0.749 -> 0.75
        {7549, 10000, true},                      // 0.7549 -> 0.75
        {149, 200, false},                        // 0.745: the tie goes to the even 0.74, not up to 0.75
        {151, 200, false},                        // 0.755 -> 0.76
        {1080, 1920, false},                      // a phone
        {540, 960, false},   {1024, 768, false},  // landscape
        {100, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuScene::IsTablet(c.width, c.height), c.tablet) << c.width << "x" << c.height;
}
