#pragma once
// The evolve screen: the hero as it is and as it will be after its next evolution, side by side
// with their ranks, the level cap before and after and the figures at the next star (EvolveUI).
// The evolve button evolves a hero that has reached its level cap (User::UpStarHero, one save) and
// opens the result screen ("You evolved for ..."), this screen closing with it; before the cap it
// opens the notice "Upgrade hero to level <cap>" and changes nothing. The evolution takes nothing
// from the player: the requirement it is opened with is only kept.
#include "data/ItemID.h"
#include "data/UpgradeRequire.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/AnimButton.h"
#include "ui/EvolveUI.h"
#include "ui/HeroPictures.h"
#include "ui/Popup.h"

class PopupEvolve : public Korvel::Core::Popup {
public:
    engine::Ref<engine::GameObject> oldHeroTf, newHeroTf;
    engine::Ref<engine::Image> oldIconRank, newIconRank;
    engine::Ref<EvolveUI> newHero;
    engine::Ref<AnimButton> btnEvolve;
    ItemID heroID = ItemID::None;
    UpgradeRequire require;

    static void BuildTemplate(engine::GameObject& root);

    void SetData(ItemID _heroID, const UpgradeRequire& _require);
    void OnShow() override;
    void OnEvolve();

private:
    void Evolve();
    HeroPictures oldPictures_, newPictures_;
};
