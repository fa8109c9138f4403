#pragma once
// The evolve screen's comparison block: the level cap now and after the evolution (a bar with the
// added part, "MAX LEVEL: 10"), and the damage and hit points of the hero at the next star, with
// their gains over the current star.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class UserHero;

class EvolveUI : public engine::Component {
public:
    engine::Ref<engine::Slider> progressLevel, progressLevelAdd;
    engine::Ref<engine::Text> txtLevel, txtDmg, txtPlusDmg, txtHp, txtPlusHp;

    // A block of `width` canvas units centred at `position`.
    static EvolveUI& Build(engine::GameObject& parent, engine::Vec2 position, float width);
    void SetData(const UserHero& userHero, bool afterEvovle);
    bool WantsUpdate() const override { return false; }
};
