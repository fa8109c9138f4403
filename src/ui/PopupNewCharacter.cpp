#include "ui/PopupNewCharacter.h"

#include <string>

#include "battle/GameManager.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupFrame.h"
#include "ui/RewardLayout.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

void PopupNewCharacter::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupNewCharacter>();
    popup.popupID = PopupID::PopupNewCharacter;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {470, 640}, "new_hero.title", false);
    GameObject& body = *frame.body;

    const RewardLayout::Stage stage = RewardLayout::HeroStage(body, {0, 120});
    popup.heroTf = stage.hero;
    popup.tierBadge = &PopupFrame::Picture(body, {0.5f, 0.5f}, {150, 232}, {70, 70}, "");
    engine::Text& name = PopupFrame::Label(body, {0.5f, 0.5f}, {0, -36}, {400, 48}, "", 40, false);
    name.outline = 4;  // white on a dark rim, as the title: it must read over the rays
    popup.nameTxt = &name;
    const RewardLayout::Stats stats = RewardLayout::StatRow(body, {0, -92});
    popup.atkTxt = stats.attack;
    popup.hpText = stats.hp;

    const RewardLayout::GoldButton ads = RewardLayout::VideoGoldButton(body, {0, -176});
    popup.btnAds = ads.button;
    popup.goldAdsTxt = ads.amount;
    popup.iconGold = ads.coin;
    popup.btnCool = &PopupFrame::WideButton(body, {0.5f, 0.5f}, {0, -262}, "new_hero.cool",
                                            PopupFrame::kGreen, {210, 80});
    popup.btnClose = popup.btnCool;  // its plain close: the back key leads there too
}

void PopupNewCharacter::OnShow() {
    Popup::OnShow();
    SoundManager::Play("NewHero");
    paying_ = false;
    if (heroID_ == ItemID::None)
        if (const GameManager* board = GameManager::Instance()) heroID_ = board->nextMerge;
    const User& user = User::Instance();
    if (engine::Button* ads = btnAds.get()) {
        ads->interactable = true;
        ads->gameObject().SetActive(user.IsCompletedTutID(TutID::Level1) &&
                                    user.IsCompletedTutID(TutID::Level2));
    }
    heroData = CharacterDataManager::Instance().Get(heroID_);
    goldReward = GoldReward(user[ItemID::PlayingLevel]);
    if (engine::Text* gold = goldAdsTxt.get()) gold->text = "+" + NumberUtils::ToKMB(goldReward);
    if (GameObject* parent = heroTf.get())
        spawnedHeros_.Show(heroID_, AnimID::Victory, *parent, HeroPictures::Variant::Random);
    if (heroData) {
        if (engine::Text* atk = atkTxt.get()) atk->text = std::to_string(heroData->baseAtk);
        if (engine::Text* hp = hpText.get()) hp->text = std::to_string(heroData->baseHP);
    }
    if (engine::Text* name = nameTxt.get()) {
        if (heroData && engine::Strings::Has(CharacterData::NameKey(heroData->id)))
            name->SetKey(CharacterData::NameKey(heroData->id));
        else
            name->text = heroData ? heroData->characterName : std::string();
    }
    RewardLayout::ShowTier(tierBadge, heroData);

    engine::Ref<PopupNewCharacter> self(this);
    if (engine::Button* ads = btnAds.get()) {
        ads->onClick.Clear();
        ads->onClick.Add([self] {
            if (PopupNewCharacter* popup = self.get()) popup->OnAds();
        });
    }
    heroID_ = ItemID::None;  // the next showing is told its own tier
}

void PopupNewCharacter::OnAds() {
    RewardLayout::PayGoldForVideo(*this, AdLocation::PopupNewCharacter, &PopupNewCharacter::paying_,
                                  &PopupNewCharacter::btnAds, [](const PopupNewCharacter& popup) {
                                      return RewardLayout::Payment{popup.goldReward, kInstalments};
                                  });
}
