#pragma once
// The result screen after an unlock ("New hero ...") or an evolution ("You evolved for ..."): the
// hero in the look it had before the step, which turns to its new look with a burst once the
// panel has opened (ShowNewRank), its level, rank, damage and hit points, and the description.
// "COOL" closes it.
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HeroPictures.h"
#include "ui/HeroStats.h"
#include "ui/Popup.h"

class PopupEvovleDone : public Korvel::Core::Popup {
public:
    // The descriptions, by their string-table keys ("{0}" is the hero's name).
    static constexpr const char* kNewHero = "hero.new";
    static constexpr const char* kEvolved = "hero.evolved";
    static constexpr float kNewRankSeconds = 0.45f;  // real time, once the panel has settled

    engine::Ref<engine::GameObject> heroTf, particles;
    engine::Ref<engine::Text> txtLevel, txtDescription;
    engine::Ref<engine::Image> iconRank;
    HeroStats stats;
    ItemID heroID = ItemID::None;

    static void BuildTemplate(engine::GameObject& root);

    void SetData(ItemID _heroID, const char* descriptionKey);
    void OnShow() override;
    // The hero's new look, with the burst.
    void ShowNewRank();

private:
    engine::Routine NewRankLater();
    void ShowPicture(std::int32_t evolutions);
    HeroPictures pictures_;
};
