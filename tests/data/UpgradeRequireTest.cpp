#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "data/CharacterData.h"
#include "data/UpgradeRequire.h"

namespace {

// The player's counters as the profile keeps them: an absent counter reads 0.
UpgradeRequire::Counter Balances(std::map<ItemID, int> counters) {
    return [counters = std::move(counters)](ItemID id) {
        const auto it = counters.find(id);
        return it == counters.end() ? 0 : it->second;
    };
}

CharacterData FirstMelee() {
    CharacterData data;
    data.id = ItemID::Danh_Gan_1;
    data.baseGoldLevelUp = 1000;
    data.addGoldLevelup = 200;
    data.level_unlock_require = 3;
    data.soLanEvovle = 1;
    data.GenerateUpgradeDatas();
    return data;
}

}  // namespace

TEST(UpgradeRequire, StartsWithTheFourKeysInOrder) {
    const UpgradeRequire require;
    const std::vector<UpgradeRequire::Amount> keys = {
        {ItemID::Gold, 0}, {ItemID::Evolve, 0}, {ItemID::PlayingLevel, -1}, {ItemID::Ads, 0}};
    EXPECT_EQ(require.Amounts(), keys);
    // Nothing asked: enough even for a brand-new profile.
    EXPECT_TRUE(require.IsEnough(Balances({})));
}

TEST(UpgradeRequire, IsEnoughAtTheBoundaries) {
    const CharacterData data = FirstMelee();
    struct Case {
        int level;
        UpgradeType type;
        std::map<ItemID, int> counters;
        bool enough;
    };
    const Case cases[] = {
        {6, UpgradeType::Level, {{ItemID::Gold, 2200}}, true},
        {6, UpgradeType::Level, {{ItemID::Gold, 2199}}, false},
        {5, UpgradeType::Evolve, {{ItemID::Ads, 1}}, true},
        {5, UpgradeType::Evolve, {{ItemID::Ads, 0}, {ItemID::Gold, 99999}}, false},
        {1, UpgradeType::Unlock, {{ItemID::Gold, 1200}, {ItemID::PlayingLevel, 3}}, true},
        {1, UpgradeType::Unlock, {{ItemID::Gold, 1200}, {ItemID::PlayingLevel, 2}}, false},
        {1, UpgradeType::Unlock, {{ItemID::Gold, 1199}, {ItemID::PlayingLevel, 9}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.GetUpgradeRequire(c.level, c.type).IsEnough(Balances(c.counters)), c.enough)
            << c.level << " " << ToString(c.type);
}

TEST(UpgradeRequire, KeysAreReadSetAndAddedExplicitly) {
    UpgradeRequire require(ItemID::Danh_Xa_2, 4);
    EXPECT_EQ(require.heroID, ItemID::Danh_Xa_2);
    EXPECT_EQ(require.level, 4);
    EXPECT_EQ(require[ItemID::PlayingLevel], -1);
    EXPECT_THROW(require[ItemID::Star], std::out_of_range);

    EXPECT_FALSE(require.Add(ItemID::Star, 1));  // not a key: nothing changes
    EXPECT_FALSE(require.Has(ItemID::Star));
    EXPECT_TRUE(require.Add(ItemID::Gold, 300));
    EXPECT_TRUE(require.Add(ItemID::Gold, 2147483647));
    EXPECT_EQ(require[ItemID::Gold], 2147483647);

    require.Set(ItemID::Star, 2);  // a set adds the key at the end
    EXPECT_EQ(require.Amounts().back(), (UpgradeRequire::Amount{ItemID::Star, 2}));
    EXPECT_FALSE(require.IsEnough(Balances({{ItemID::Gold, 2147483647}, {ItemID::Star, 1}})));
}

TEST(UpgradeRequire, AForeignPriceInARowIsSkippedNotAdded) {
    // The registry refuses such rows in files; one built in code must not grow a new key.
    CharacterData data = FirstMelee();
    data.upgradeDatas[0].requires_[0].requires_ = {{ItemID::Star, 3}, {ItemID::Gold, 10}};
    const UpgradeRequire require = data.GetUpgradeRequire(5, UpgradeType::Level);
    EXPECT_FALSE(require.Has(ItemID::Star));
    EXPECT_EQ(require[ItemID::Gold], 2010);
}
