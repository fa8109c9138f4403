/*
 * Prices one gold pack and sends its purchase to BuyManager. SetData binds the cell to a pack and
 * works out its gold through RewardNow and Reward; Buy then submits the stored reward, so the
 * figure granted is the figure on the label. The answer from BuyManager releases buying_ and, on
 * success, starts the coin flight, which is display only.
 */
#include "ui/ShopItemCellView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/GameScene.h"
#include "battle/GridCreator.h"
#include "core/SoundManager.h"
#include "data/SpriteManager.h"
#include "profile/BuyManager.h"
#include "profile/PaidStore.h"
#include "profile/ShopManager.h"
#include "profile/User.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;

namespace {
// A unit without an entry gives 0. Reward still halves the sum, so offers worth 1000 and 0 average
// 500.
std::int32_t MergeGold(ItemID unit) {
    const auto& list = GridCreator::Instance().goldMerge;
    const auto it =
        std::find_if(list.begin(), list.end(), [unit](const ItemValue& v) { return v.item == unit; });
    return it == list.end() ? 0 : it->value;
}

// Negative values become 0 and values above INT32_MAX become INT32_MAX, so narrowing to 32 bits
// can't wrap.
std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}
}  // namespace

ShopItemCellView& ShopItemCellView::Build(GameObject& cell) {
    auto& view = cell.AddComponent<ShopItemCellView>();
    view.packImage = &PopupFrame::Picture(cell, {0, 0.5f}, {84, 8}, {130, 130}, "");
    view.goldImage =
        &PopupFrame::Picture(cell, {0.5f, 0.5f}, {-10, 40}, {44, 44}, RewardLayout::SpriteOf(ItemID::Gold));
    view.txtReward = &PopupFrame::Label(cell, {0.5f, 0.5f}, {78, 40}, {150, 48}, "", 36);
    engine::Button& buy =
        PopupFrame::WideButton(cell, {0.5f, 0.5f}, {66, -40}, kPriceLabel, PopupFrame::kGreen, {220, 80});
    view.btnBuy = &buy;
    // The button's own label doubles as the price text, which SetData rewrites.
    view.txtPrice = buy.gameObject().GetComponentInChildren<engine::Text>();
    return view;
}

std::int32_t ShopItemCellView::Reward(ItemID pack, std::int32_t level, std::int32_t meleeMergeGold,
                                      std::int32_t rangeMergeGold) {
    // Below this level the merge gold is ignored, and a pack missing from the table pays 0.
    if (level < ShopManager::levelShowMergeGold) {
        for (const ShopItemEntry& entry : UserShopData::listShopItems())
            if (entry.id == pack) return entry.gold;
        return 0;
    }
    // Widened to 64 bits before adding, as two large 32-bit amounts could overflow. Halving drops
    // the fraction: 1000 and 501 give 750 before Rounding.
    const std::int64_t a = NumberUtils::Rounding((std::int64_t{meleeMergeGold} + rangeMergeGold) / 2);
    if (pack == ItemID::pack_gold_1) return Clamped(a);
    if (pack == ItemID::pack_gold_2) {
        const float af = static_cast<float>(a);
        // Comes to 3.3 times a: 1000 gives 3300. Keep the two products as they are; a single
        // multiplication by 3.3f can round differently, and the truncation below could turn that
        // into a whole coin.
        const float more = af * 0.3f + 3.f * af;
        // The cap of 2e9 lies just under INT32_MAX and takes effect once a passes roughly 606
        // million.
        return Clamped(NumberUtils::Rounding(static_cast<std::int64_t>(std::trunc(std::min(more, 2e9f)))));
    }
    return 0;
}

std::int32_t ShopItemCellView::RewardNow(ItemID pack) {
    const GameScene* screen = GameScene::main();
    // Without a battle screen both offers are None.
    const ItemID melee = screen ? screen->inAppMeleeID : ItemID::None;
    const ItemID range = screen ? screen->inAppRangeID : ItemID::None;
    return Reward(pack, User::Instance()[ItemID::PlayingLevel], MergeGold(melee), MergeGold(range));
}

void ShopItemCellView::SetData(ItemID pack) {
    packID = pack;
    buying_ = false;
    // Fixed until the next SetData; a change of level or offers in between does not alter it.
    reward = RewardNow(pack);
    if (engine::Text* label = txtReward.get()) label->text = NumberUtils::ToKMB(reward);
    if (engine::Image* picture = packImage.get()) picture->picture = RewardLayout::SpriteOf(pack);
    // The store's price on BUY; a bare BUY when no store answers.
    if (engine::Text* price = txtPrice.get()) {
        const std::string amount = PaidStore::PriceText(pack);
        if (amount.empty())
            price->SetKey(kPriceLabel);
        else
            price->SetKey(kPricedLabel, {amount});
    }
    if (engine::Button* buy = btnBuy.get()) {
        // SetData may run again for another pack, so the earlier handler is removed first.
        buy->onClick.Clear();
        engine::Ref<ShopItemCellView> self(this);
        buy->onClick.Add([self] {
            if (ShopItemCellView* cell = self.get()) cell->Buy();
        });
    }
}

void ShopItemCellView::Buy() {
    // One purchase at a time, and none before SetData has named a pack.
    if (buying_ || packID == ItemID::None) return;
    buying_ = true;
    SoundManager::Play("BtnClick");
    engine::Ref<ShopItemCellView> self(this);
    // The gold is the broker's to grant with the pack once the store confirms the payment, so it
    // is paid even when that comes after the shop has closed, or in a later run.
    BuyManager::Instance().Buy(
        {{packID, 0}}, {{ItemID::Gold, reward}},
        [self](bool ok) {
            // The cell may have been destroyed while the store was answering; then there is
            // nothing left to update.
            ShopItemCellView* cell = self.get();
            if (!cell) return;
            // Released on failure too, so the player can try again.
            cell->buying_ = false;
            if (ok) cell->FlyCoins();
        },
        AdLocation::ShopGold);
}

void ShopItemCellView::FlyCoins() const {
    FxClaimItem* flight = FxClaimItem::Instance();
    const engine::RectTransform* from =
        goldImage ? goldImage->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Leaving early costs the player nothing, because the gold does not depend on this flight.
    if (!flight || !from) return;
    // Paid already: the coins only show where the gold went.
    flight->ItemMove(ItemID::Gold, kInstalments - 1, FxClaimItem::ScreenPoint(*from),
                     FxClaimItem::GoldCounterPoint(), 0, {}, {}, {});
}
