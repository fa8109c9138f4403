#pragma once
// The lucky spin's rules, apart from its screen (PopupSpin draws the wheel and runs the needle):
// which of the eight sectors a needle angle points at, the multiplier a sector's label carries, and
// how a payment of G gold is split into flying coins. There is no random draw anywhere: the sector
// is where the needle was when the player pressed claim.
//
//     const int sector = LuckySpin::Sector(needleDegrees);      // 0..7, clockwise from the top
//     const LuckySpin::Payment pay = LuckySpin::PaymentOf(1230);  // 10 coins of 50, then 730
#include <cstdint>
#include <optional>
#include <string_view>

class LuckySpin {
public:
    static constexpr int kSectors = 8;
    static constexpr float kSectorDegrees = 360.f / kSectors;
    static constexpr std::int32_t kCoinGold = 50;
    static constexpr std::int32_t kMaxCoins = 10;

    // An angle in degrees brought into [0, 360), as the needle's local angle reads.
    static float Normalize(float degrees);
    // The sector under a needle at `degrees` (counter-clockwise, 0 pointing up): (360 - angle) / 45
    // truncated, modulo 8. Sector i spans 45 i to 45 (i + 1) degrees clockwise from the top.
    static int Sector(float degrees);
    // The number on a sector label with the "x" removed ("x3" gives 3); none for a label that is not
    // "x" followed by a whole number of at most four digits.
    static std::optional<std::int32_t> Multiplier(std::string_view label);

    // A payment of `gold`: `coins` coins of 50 land one by one, then `remainder` is added, so the
    // player receives exactly `gold`. Nothing flies for less than 50; never more than 10 coins.
    struct Payment {
        std::int32_t coins = 0;
        std::int32_t remainder = 0;
    };
    static Payment PaymentOf(std::int32_t gold);
};
