#include "ui/PopupInAppBuyUnit.h"

#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/ScreenOffers.h"
#include "battle/Slot.h"
#include "core/SoundManager.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "profile/BuyManager.h"
#include "profile/PaidStore.h"
#include "profile/User.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;

void PopupInAppBuyUnit::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupInAppBuyUnit>();
    popup.popupID = PopupID::PopupInAppBuyUnit;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {470, 620}, "hero_pack.title");
    GameObject& body = *frame.body;
    const RewardLayout::Stage stage = RewardLayout::HeroStage(body, {0, 110});
    popup.heroTf = stage.hero;
    popup.tierBadge = &PopupFrame::Picture(body, {0.5f, 0.5f}, {150, 222}, {70, 70}, "");
    const RewardLayout::Stats stats = RewardLayout::StatRow(body, {0, -100});
    popup.atkTxt = stats.attack;
    popup.hpTxt = stats.hp;
    engine::Button& buy =
        PopupFrame::WideButton(body, {0.5f, 0.5f}, {0, -200}, kPriceLabel, PopupFrame::kGreen, {260, 96});
    popup.btnBuy = &buy;
    popup.priceTxt = buy.gameObject().GetComponentInChildren<engine::Text>(true);
}

void PopupInAppBuyUnit::OnShow() {
    Popup::OnShow();
    bought_ = false;
    if (engine::Button* buy = btnBuy.get()) {
        buy->onClick.Clear();
        engine::Ref<PopupInAppBuyUnit> self(this);
        buy->onClick.Add([self] {
            if (PopupInAppBuyUnit* popup = self.get()) popup->OnBuy();
        });
    }
    if (heroData) {
        if (engine::Text* atk = atkTxt.get()) atk->text = NumberUtils::ToKMB(heroData->baseAtk);
        if (engine::Text* hp = hpTxt.get()) hp->text = NumberUtils::ToKMB(heroData->baseHP);
        if (GameObject* parent = heroTf.get())
            if (engine::SkeletonGraphic* picture =
                    spawnedHeros_.Show(heroData->id, AnimID::Victory, *parent, HeroPictures::Variant::Tenth))
                picture->raycastTarget = true;
    }
    // The store's price on BUY; a bare BUY when no store answers.
    if (engine::Text* price = priceTxt.get()) {
        const std::string amount = PaidStore::PriceText(ItemID::pack_buy_unit);
        if (amount.empty())
            price->SetKey(kPriceLabel);
        else
            price->SetKey(kPricedLabel, {amount});
    }
    RewardLayout::ShowTier(tierBadge, heroData);
}

Slot* PopupInAppBuyUnit::SlotFor(const CharacterData& unit) { return ScreenOffers::PackSlot(unit.id); }

void PopupInAppBuyUnit::OnDisable() {
    Popup::OnDisable();
    heroData = nullptr;
}

void PopupInAppBuyUnit::OnBuy() {
    if (bought_ || isClosing || !shown()) return;
    bought_ = true;
    SoundManager::Play("BtnClick");
    const CharacterData* unit = heroData;
    // A pack is a purchase: with nowhere to stand, the unit is not sold.
    if (!unit || !SlotFor(*unit)) {
        engine::Log::Warning("No free slot: the unit pack is not bought");
        return Close();
    }
    // Nor when the unit cannot be made, or the board's battle cannot be fought (the notice says so).
    if (GameManager::RefuseBuying(unit->id)) return Close();
    // The unit is the broker's to place once the store confirms the payment, so it stands even
    // when the payment is confirmed after this popup has gone.
    engine::Ref<PopupInAppBuyUnit> self(this);
    BuyManager::Instance().Buy(
        {{ItemID::pack_buy_unit, 0}}, {{unit->id, 1}},
        [self](bool ok) {
            PopupInAppBuyUnit* popup = self.get();
            if (!popup) return;
            if (ok)
                popup->Close();
            else
                popup->bought_ = false;  // nothing was bought: the offer stands
        },
        AdLocation::PackBuyUnit);
}
