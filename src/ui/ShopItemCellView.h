#pragma once
// One gold pack of the shop: its picture, the gold it pays now and its buy button with the store's
// price. The purchase goes through the purchase broker's pack path (ShopGold): the store's sheet
// confirms the payment and the broker grants the pack with its gold, once, even after the shop has
// closed; a purchase granted while the cell waits flies five coins from its coin to the counter.
//
// A pack pays its table gold below level `levelShowMergeGold` (9); from there on it follows the
// units the battle screen offers as packs: a = Rounding((merge gold of the melee offer + of the
// ranged offer) / 2), pack_gold_1 pays a and pack_gold_2 Rounding(3.3 a), in 32-bit float and
// truncated, as the game always computed it.
#include <cstdint>

#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ShopItemCellView : public engine::Component {
public:
    static constexpr std::int32_t kInstalments = 5;
    static constexpr const char* kPriceLabel = "shop.buy";         // string-table keys
    static constexpr const char* kPricedLabel = "shop.buy_price";  // "BUY {0}", the store's price

    engine::Ref<engine::Text> txtReward, txtPrice;
    engine::Ref<engine::Image> goldImage, packImage;
    engine::Ref<engine::Button> btnBuy;
    ItemID packID = ItemID::None;
    std::int32_t reward = 0;

    // Builds the cell's parts under `cell` (440 x 200 canvas units).
    static ShopItemCellView& Build(engine::GameObject& cell);
    // What `pack` pays at `level`, the merge gold of the two offered units given.
    static std::int32_t Reward(ItemID pack, std::int32_t level, std::int32_t meleeMergeGold,
                               std::int32_t rangeMergeGold);
    // The same for the player now, from the battle screen's offers.
    static std::int32_t RewardNow(ItemID pack);

    void SetData(ItemID pack);
    void Buy();
    bool WantsUpdate() const override { return false; }

private:
    void FlyCoins() const;
    bool buying_ = false;
};
