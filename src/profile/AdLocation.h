#pragma once
// Where a rewarded video or a paid offer was taken. The advertising layer above owns the placements;
// the profile needs them because a gold write made for a placement is reported to analytics under
// the placement's bare name ("BuyHero"), and "None" (battle rewards and other direct writes) reports
// nothing. The numbers are the ad layer's and never change.
#include <array>
#include <string_view>

#include "data/EnumName.h"

enum class AdLocation : int {
    None = 0,
    BuyHero = 1,
    BuyMeele = 2,
    Spin = 3,
    ConQua = 4,
    GoldUpLevelHero = 5,
    RemoveAds = 6,
    PopupNewCharacter = 7,
    UnlockSkill = 8,
    PackBuyUnit = 9,
    ShopGold = 10,
    AdsUpgradeSkill = 11,
};

inline constexpr std::array<EnumName<AdLocation>, 12> kAdLocationNames{{
    {AdLocation::None, "None"},
    {AdLocation::BuyHero, "BuyHero"},
    {AdLocation::BuyMeele, "BuyMeele"},
    {AdLocation::Spin, "Spin"},
    {AdLocation::ConQua, "ConQua"},
    {AdLocation::GoldUpLevelHero, "GoldUpLevelHero"},
    {AdLocation::RemoveAds, "RemoveAds"},
    {AdLocation::PopupNewCharacter, "PopupNewCharacter"},
    {AdLocation::UnlockSkill, "UnlockSkill"},
    {AdLocation::PackBuyUnit, "PackBuyUnit"},
    {AdLocation::ShopGold, "ShopGold"},
    {AdLocation::AdsUpgradeSkill, "AdsUpgradeSkill"},
}};

// The bare name; empty for a number that names no placement.
inline std::string_view ToString(AdLocation location) {
    return NameIn<AdLocation>(kAdLocationNames, location);
}
