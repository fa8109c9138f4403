#include "ui/PopupTemplates.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalDim.h"
#include "engine/ui/UiFactory.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupCard.h"
#include "ui/PopupCheat.h"
#include "ui/PopupCollection.h"
#include "ui/PopupComingSoon.h"
#include "ui/PopupConQua.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupInAppBuyUnit.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNewMap.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSetting.h"
#include "ui/PopupShop.h"
#include "ui/PopupSpin.h"
#include "ui/PopupUnlockSkill.h"
#include "ui/PopupUpLevelHero.h"

std::vector<PopupTemplate> PopupTemplates::All() {
    std::vector<PopupTemplate> templates{
        {PopupID::PopupNotice, {"PopupNotice", PopupNotice::BuildTemplate}},
        {PopupID::PopupLoading, {"PopupLoading", BuildLoading}},
        {PopupID::PopupSetting, {"PopupSetting", PopupSetting::BuildTemplate}},
        {PopupID::PopupComingSoon, {"PopupComingSoon", PopupComingSoon::BuildTemplate}},
        {PopupID::PopupSpin, {"PopupSpin", PopupSpin::BuildTemplate}},
        {PopupID::PopupNewCharacter, {"PopupNewCharacter", PopupNewCharacter::BuildTemplate}},
        {PopupID::PopupConQua, {"PopupConQua", PopupConQua::BuildTemplate}},
        {PopupID::PopupBonusLevel, {"PopupBonusLevel", PopupBonusLevel::BuildTemplate}},
        {PopupID::PopupInAppBuyUnit, {"PopupInAppBuyUnit", PopupInAppBuyUnit::BuildTemplate}},
        {PopupID::PopupNewMap, {"PopupNewMap", PopupNewMap::BuildTemplate}},
        {PopupID::PopupCard, {"PopupCard", PopupCard::BuildTemplate}},
        {PopupID::PopupUnlockSkill, {"PopupUnlockSkill", PopupUnlockSkill::BuildTemplate}},
        {PopupID::PopupCollection, {"PopupCollection", PopupCollection::BuildTemplate}},
        {PopupID::PopupShop, {"PopupShop", PopupShop::BuildTemplate}},
        {PopupID::PopupHero, {"PopupHero", PopupHero::BuildTemplate}},
        {PopupID::PopupUpLevelHero, {"PopupUpLevelHero", PopupUpLevelHero::BuildTemplate}},
        {PopupID::PopupEvolve, {"PopupEvolve", PopupEvolve::BuildTemplate}},
        {PopupID::PopupEvovleDone, {"PopupEvovleDone", PopupEvovleDone::BuildTemplate}},
    };
    // A player's build has no developer panel.
    if (ML_DEVELOPER) templates.push_back({PopupID::PopupCheat, {"PopupCheat", PopupCheat::BuildTemplate}});
    return templates;
}

std::vector<PopupID> PopupTemplates::PreInstants() { return {PopupID::PopupNotice, PopupID::PopupLoading}; }

void PopupTemplates::BuildLoading(engine::GameObject& root) {
    auto& popup = root.AddComponent<Korvel::Core::Popup>();
    popup.openSound.clear();  // a wait, not a screen: it opens quietly
    engine::GameObject& dim = engine::ModalDim::Create(root, engine::Color(0.04f, 0.02f, 0.08f, 0.35f));
    engine::GameObject& badge =
        engine::UiFactory::CreateElement("Root", root, {0.5f, 0.5f}, {0, 0}, {128, 128});
    engine::GameObject& body = engine::UiFactory::CreateStretched("Body", badge);
    body.AddComponent<engine::CanvasGroup>();
    body.AddComponent<engine::Image>("art/ui/popup/loading_badge.svg").raycastTarget = false;
    engine::GameObject& ring = engine::UiFactory::CreateStretched("Ring", body, 14);
    ring.AddComponent<engine::Image>("art/ui/popup/loading_ring.svg").raycastTarget = false;
    auto& spin = ring.AddComponent<engine::Animator>();
    spin.AddState("Spin").tracks = {engine::AnimatorTrack::Rotation(ring.transform(), 0, -360, 0.9f)};
    spin.states.back().loop = true;
    spin.playOnEnable = "Spin";
    popup.rootObj = badge.GetComponent<engine::RectTransform>();

    auto& animator = root.AddComponent<engine::Animator>();
    engine::CanvasGroup& group = *body.GetComponent<engine::CanvasGroup>();
    using Track = engine::AnimatorTrack;
    animator.AddState("Open").tracks = {Track::Fade(engine::ModalDim::Group(dim), 0, 1, 0.2f),
                                        Track::Fade(group, 0.3f, 1, 0.15f),
                                        Track::Scale(body.transform(), 0.7f, 1, 0.2f, engine::Ease::OutBack)};
    animator.AddState("Close").tracks = {Track::Fade(engine::ModalDim::Group(dim), 1, 0, 0.2f),
                                         Track::Fade(group, 1, 0, 0.15f)};
    popup.animator = &animator;
}
