#include "profile/LuckySpin.h"

#include <algorithm>
#include <cmath>

float LuckySpin::Normalize(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    // fmod of a tiny negative angle plus 360 rounds to 360 itself in single precision.
    return a >= 360.f ? 0.f : a;
}

int LuckySpin::Sector(float degrees) {
    const float a = Normalize(degrees);
    return static_cast<int>((360.f - a) / kSectorDegrees) % kSectors;
}

std::optional<std::int32_t> LuckySpin::Multiplier(std::string_view label) {
    if (label.size() < 2 || label.size() > 5 || label.front() != 'x') return std::nullopt;
    std::int32_t value = 0;
    for (const char c : label.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

LuckySpin::Payment LuckySpin::PaymentOf(std::int32_t gold) {
    if (gold <= 0) return {};
    const std::int32_t coins = std::min(gold / kCoinGold, kMaxCoins);
    return {coins, gold - coins * kCoinGold};
}
