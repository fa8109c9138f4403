#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/ItemType.h"

namespace {

std::vector<ItemID> Range(std::int32_t first, std::int32_t last) {
    std::vector<ItemID> ids;
    for (std::int32_t v = first; v <= last; ++v) ids.push_back(static_cast<ItemID>(v));
    return ids;
}

// Merge orders are process-wide; every test that changes them puts the shipped ones back.
class MergeOrderGuard {
public:
    MergeOrderGuard() : meeles_(ItemType::meelesMergeOrder()), ranges_(ItemType::rangesMergeOrder()) {}
    ~MergeOrderGuard() { ItemType::SetMergeOrders(meeles_, ranges_); }

private:
    std::vector<ItemID> meeles_, ranges_;
};

}  // namespace

TEST(ItemType, SetsHoldTheirRangesInValueOrder) {
    EXPECT_EQ(ItemType::meeles(), Range(1400, 1409));
    EXPECT_EQ(ItemType::ranges(), Range(1450, 1459));
    EXPECT_EQ(ItemType::IapPacks(), Range(800, 804));
    EXPECT_EQ(ItemType::listHitFx(), Range(29, 31));
    EXPECT_EQ(ItemType::listFxFireWorks(), Range(50, 54));
    EXPECT_TRUE(ItemType::heros().empty());
    EXPECT_EQ(ItemType::defaultHero, ItemID::Danh_Gan_1);
}

TEST(ItemType, MembershipAtTheRangeEnds) {
    struct Case {
        ItemID id;
        bool meele, range, pack;
    };
    const Case cases[] = {
        {ItemID::Danh_Gan_1, true, false, false},         {ItemID::Danh_Gan_10, true, false, false},
        {ItemID::Danh_Gan_End, false, false, false},      {ItemID::Danh_Xa_1, false, true, false},
        {ItemID::Danh_Xa_10, false, true, false},         {ItemID::Danh_Xa_End, false, false, false},
        {ItemID::pack_remove_ads, false, false, true},    {ItemID::pack_gold_3, false, false, true},
        {ItemID::Iapp_End, false, false, false},          {ItemID::Kabuto, false, false, false},
        {static_cast<ItemID>(1420), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemType::IsMeele(c.id), c.meele) << c.id;
        EXPECT_EQ(ItemType::IsRange(c.id), c.range) << c.id;
        EXPECT_EQ(ItemType::IsIapPack(c.id), c.pack) << c.id;
        EXPECT_FALSE(ItemType::IsHero(c.id)) << c.id;
    }
}

TEST(ItemType, MergeChainStopsAtTheTopAndNeverCrossesKinds) {
    const std::pair<ItemID, ItemID> cases[] = {
        {ItemID::Danh_Gan_1, ItemID::Danh_Gan_2},
        {ItemID::Danh_Gan_9, ItemID::Danh_Gan_10},
        {ItemID::Danh_Gan_10, ItemID::None},
        {ItemID::Danh_Xa_1, ItemID::Danh_Xa_2},
        {ItemID::Danh_Xa_9, ItemID::Danh_Xa_10},
        {ItemID::Danh_Xa_10, ItemID::None},
        {ItemID::Danh_Gan_End, ItemID::None},
        {ItemID::Danh_Xa_End, ItemID::None},
        {ItemID::Gold, ItemID::None},
        {ItemID::CAB, ItemID::None},
        {ItemID::Arrow, ItemID::None},
        {ItemID::None, ItemID::None},
        {static_cast<ItemID>(72), ItemID::None},
    };
    for (const auto& [id, next] : cases) {
        EXPECT_EQ(ItemType::CanMerge(id), next != ItemID::None) << id;
        EXPECT_EQ(ItemType::NextMerge(id), next) << id;
    }
    // Every step of each chain stays within its kind.
    for (ItemID id : ItemType::meeles()) {
        if (ItemType::CanMerge(id)) {
            EXPECT_TRUE(ItemType::IsMeele(ItemType::NextMerge(id))) << id;
        }
    }
    for (ItemID id : ItemType::ranges()) {
        if (ItemType::CanMerge(id)) {
            EXPECT_TRUE(ItemType::IsRange(ItemType::NextMerge(id))) << id;
        }
    }
}

TEST(ItemType, MergeFollowsTheBoardsOrders) {
    MergeOrderGuard guard;
    ItemType::SetMergeOrders({ItemID::Danh_Gan_1, ItemID::Danh_Gan_3, ItemID::Danh_Gan_2},
                             {ItemID::Danh_Xa_1, ItemID::Danh_Xa_2});
    EXPECT_EQ(ItemType::NextMerge(ItemID::Danh_Gan_1), ItemID::Danh_Gan_3);
    EXPECT_EQ(ItemType::NextMerge(ItemID::Danh_Gan_3), ItemID::Danh_Gan_2);
    EXPECT_FALSE(ItemType::CanMerge(ItemID::Danh_Gan_2));  // last entry of its order
    EXPECT_FALSE(ItemType::CanMerge(ItemID::Danh_Xa_2));
    // A tier the order does not list must not merge into the order's first entry.
    EXPECT_FALSE(ItemType::CanMerge(ItemID::Danh_Gan_5));
    EXPECT_EQ(ItemType::NextMerge(ItemID::Danh_Gan_5), ItemID::None);
    // A melee tier filed in the ranged order is still looked up in the melee order only.
    ItemType::SetMergeOrders({}, {ItemID::Danh_Gan_1, ItemID::Danh_Gan_2});
    EXPECT_FALSE(ItemType::CanMerge(ItemID::Danh_Gan_1));
}

TEST(ItemType, ToByteClampsAndTruncates) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127},
        {-0.2f, 0},
        {1.7f, 255},
        {0.999f, 254},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (auto [f, byte] : cases) EXPECT_EQ(ItemType::ToByte(f), byte) << f;
}

TEST(ItemType, ToRGBHexWritesUpperCaseRGBAndIgnoresAlpha) {
    struct Colour {
        float r, g, b, a;
    };
    EXPECT_EQ(ItemType::ToRGBHex(Colour{1.0f, 0.5f, 0.0f, 0.3f}), "#FF7F00");
    EXPECT_EQ(ItemType::ToRGBHex(Colour{0.0f, 0.0f, 0.0f, 1.0f}), "#000000");
    EXPECT_EQ(ItemType::ToRGBHex(0.1f, 0.75f, 2.0f), "#19BFFF");
}
