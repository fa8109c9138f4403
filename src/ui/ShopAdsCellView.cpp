/*
 * Runs the shop cell that trades a rewarded video for gold. Build lays out the parts, SetUp reads
 * the gold on offer and wires the button, and from then on Update polls ShopManager to switch the
 * button and the countdown. Claim sets asked_, which holds the button off until one of the two
 * video callbacks clears it. Those callbacks reach the cell through a Ref and test it, since the
 * cell may be gone by the time the video ends.
 */
#include "ui/ShopAdsCellView.h"

#include <string>

#include "battle/GameScene.h"
#include "core/GameEvent.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "engine/ui/UiFactory.h"
#include "profile/ScheduleTask.h"
#include "profile/ShopManager.h"
#include "profile/TimeSchedule.h"
#include "profile/VideoAds.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;

namespace {
// Treats a manager that is not yet initialised like an absent one, so callers need a single null
// test.
ShopManager* Shop() {
    ShopManager* shop = ShopManager::HasInstance() ? ShopManager::Instance() : nullptr;
    return shop && shop->initialised() ? shop : nullptr;
}
}  // namespace

// Lays out the parts and stores them in the view. The reward, the counter and the claim handler
// come from SetUp, which has to follow.
ShopAdsCellView& ShopAdsCellView::Build(GameObject& cell) {
    auto& view = cell.AddComponent<ShopAdsCellView>();
    PopupFrame::Picture(cell, {0, 0.5f}, {84, 22}, {120, 120}, "art/ui/chest_open.svg");
    view.iconGold =
        &PopupFrame::Picture(cell, {0.5f, 0.5f}, {-10, 62}, {44, 44}, RewardLayout::SpriteOf(ItemID::Gold));
    view.txtReward = &PopupFrame::Label(cell, {0.5f, 0.5f}, {78, 62}, {150, 48}, "", 36);
    engine::Button& claim =
        PopupFrame::WideButton(cell, {0.5f, 0.5f}, {66, -4}, "shop.watch", PopupFrame::kPurple, {220, 80});
    PopupFrame::Picture(claim.gameObject(), {0, 0.5f}, {34, 4}, {40, 40},
                        RewardLayout::SpriteOf(ItemID::Ads));
    view.btnClaim = &claim;
    view.txtRemainToday = &PopupFrame::Label(cell, {0.5f, 0.5f}, {66, -60}, {300, 26}, "", 20);
    view.resetLabel = &PopupFrame::Label(cell, {0.5f, 0.5f}, {-40, -86}, {200, 26}, "", 20);
    view.resetLabel->SetKey("shop.reset_time");
    view.resetLabel->alignment = engine::Text::Align::Right;
    GameObject& left =
        engine::UiFactory::CreateElement("txtResetTime", cell, {0.5f, 0.5f}, {139, -86}, {150, 26});
    auto& ticker = left.AddComponent<engine::TickerText>(20, PopupFrame::kInk);
    ticker.alignment = engine::TickerText::Align::Left;
    ticker.prepare = "0123456789:ms dayhour";
    view.txtResetTime = &ticker;
    return view;
}

void ShopAdsCellView::SetUp() {
    const GameScene* screen = GameScene::main();
    // The amount is read once here and kept, so the label and a later claim use the same figure.
    // Without a battle screen it is 0.
    reward = screen ? screen->quaGold : 0;
    asked_ = false;
    if (engine::Text* label = txtReward.get()) label->text = NumberUtils::ToKMB(reward);
    RefreshCounter();
    ShopManager* shop = Shop();
    SetClaimable(shop && shop->CanClaimVideo());
    if (engine::Button* claim = btnClaim.get()) {
        // Cleared first because SetUp may run again on the same cell; a second handler would
        // otherwise stay on the button.
        claim->onClick.Clear();
        engine::Ref<ShopAdsCellView> self(this);
        claim->onClick.Add([self] {
            if (ShopAdsCellView* cell = self.get()) cell->Claim();
        });
    }
    // Run once by hand so the countdown is right before the first frame.
    Update();
}

// Shows watched over allowed, for example "2/5" with a cap of 5; without a shop the first number
// is 0.
void ShopAdsCellView::RefreshCounter() {
    const ShopManager* shop = Shop();
    if (engine::Text* label = txtRemainToday.get())
        label->SetKey("shop.remain_today", {std::to_string(shop ? shop->AdsWatchToday() : 0) + "/" +
                                            std::to_string(ShopManager::MaxAdsPerDay)});
}

void ShopAdsCellView::SetClaimable(bool claimable) {
    engine::Button* claim = btnClaim.get();
    // Colour and state change together, and only when the state differs. Code that set
    // interactable directly would leave the old colour on the button, as the next call here would
    // see nothing to do.
    if (!claim || claim->interactable == claimable) return;
    claim->interactable = claimable;
    if (auto* face = claim->gameObject().GetComponent<engine::Image>())
        face->picture = claimable ? PopupFrame::kPurple : PopupFrame::kGrey;
}

void ShopAdsCellView::Claim() {
    ShopManager* shop = Shop();
    // Checked again at the press, because the button shows the state of the last Update.
    if (asked_ || !shop || !shop->CanClaimVideo()) return;
    SoundManager::Play("BtnClick");
    // Set before the video is asked for, so a callback that answers at once clears the flag after
    // this line and not before it.
    asked_ = true;
    SetClaimable(false);
    engine::Ref<ShopAdsCellView> self(this);
    VideoAds::ShowVideoReward(
        AdLocation::AdsUpgradeSkill,
        [self] {
            ShopAdsCellView* cell = self.get();
            ShopManager* paying = Shop();
            if (cell) cell->asked_ = false;
            // The day's limit is tested again when the video ends: with the limit already reached,
            // nothing is counted or paid.
            if (!paying || paying->AdsWatchToday() >= ShopManager::MaxAdsPerDay) return;
            // The video counts before any coin flies, so a kill mid-flight never pays it twice.
            paying->CountVideo();
            const std::int32_t gold = cell ? cell->reward : 0;
            RewardLayout::LogPayment({gold, kInstalments}, AdLocation::AdsUpgradeSkill);
            // Left empty when there is no coin picture; PayInInstalments then starts at the gold
            // counter.
            engine::Ref<engine::RectTransform> from;
            if (cell && cell->iconGold)
                from = cell->iconGold->gameObject().GetComponent<engine::RectTransform>();
            RewardLayout::PayInInstalments(gold, kInstalments, from, {});
            if (cell) {
                cell->RefreshCounter();
                // Off until Update finds that the shop allows another claim.
                cell->SetClaimable(false);
            }
        },
        [self] {
            PopupDoor::NoticeOf(RewardLayout::kVideoNoticeTitle, RewardLayout::kVideoNoticeText);
            if (ShopAdsCellView* cell = self.get()) {
                // A failed video counts for nothing, so the button comes back as soon as the shop
                // allows it.
                cell->asked_ = false;
                ShopManager* shop = Shop();
                cell->SetClaimable(shop && shop->CanClaimVideo());
            }
        });
}

void ShopAdsCellView::Update() {
    ShopManager* shop = Shop();
    if (!shop) return;
    // Comes first, so that the button and the choice of timer below work with the new day's count.
    if (shop->ResetIfNewDay()) RefreshCounter();  // the reset itself tells the battle screen's dot
    const bool claimable = !asked_ && shop->CanClaimVideo();
    // The notice goes out on the change from off to on, not on each frame the button is ready.
    // SetUp and the failure callback set the button themselves beforehand, so they normally raise
    // none.
    if (btnClaim && btnClaim->interactable != claimable) {
        SetClaimable(claimable);
        if (claimable) GameEvent::OnShopNotice.Invoke();  // the cooldown is over
    }
    // Until the cooldown ends, or, with the day's videos all watched, until the daily reset.
    const ScheduleTask* timer = shop->AdsWatchToday() < ShopManager::MaxAdsPerDay
                                    ? ShopManager::CooldownTimer()
                                    : ShopManager::TodayTimer();
    // No timer counts as nothing to wait for. Past the `!waiting` return below, timer is therefore
    // known to be non-null.
    const bool waiting = timer && !timer->IsFinished();
    if (engine::Text* label = resetLabel.get())
        if (label->gameObject().activeSelf() != waiting) label->gameObject().SetActive(waiting);
    engine::TickerText* left = txtResetTime.get();
    if (!left) return;
    if (left->gameObject().activeSelf() != waiting) left->gameObject().SetActive(waiting);
    if (!waiting) return;
    const std::string text = TimeSchedule::GetStringTime(timer->remainSeconds());
    // Written only when the formatted time differs from the text shown, not on every frame.
    if (text != left->text) left->text = text;
}
