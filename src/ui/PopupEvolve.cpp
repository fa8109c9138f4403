/*
 * Shows a hero before and after its next evolution and carries the evolution out. SetData fills
 * both sides from the player's record, OnShow arms the button, and OnEvolve decides between
 * evolving, a notice and doing nothing. Evolve changes the record first and then opens the result
 * screen, whose closing closes this one. The steps share heroID, and look the record up again
 * instead of keeping a pointer to it.
 */
#include "ui/PopupEvolve.h"

#include <algorithm>
#include <string>

#include "core/PopupDoor.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/HeroStats.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPanel{500, 640};

// The star is held to 0..4, so a hero at star 4 shows the same badge on both sides: its next star,
// 5, is drawn as 4. A star without a sprite gives an empty picture name.
std::string RankSprite(std::int32_t star) {
    return std::string(
        SpriteManager::Instance().GetSprite(ItemID::Star, std::clamp(star, 0, 4)).value_or(""));
}

}  // namespace

void PopupEvolve::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupEvolve>();
    popup.popupID = PopupID::PopupEvolve;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, kPanel, "hero.evolve_title");
    GameObject& body = *frame.body;
    const Vec2 mid{0.5f, 0.5f};
    popup.oldHeroTf = &HeroStats::Card(body, {-115, 140}, {170, 200});
    popup.newHeroTf = &HeroStats::Card(body, {115, 140}, {170, 200});
    PopupFrame::Label(body, mid, {0, 140}, {50, 40}, ">>", 34);
    popup.oldIconRank = &PopupFrame::Picture(body, mid, {-115, 12}, {48, 48}, "");
    popup.newIconRank = &PopupFrame::Picture(body, mid, {115, 12}, {48, 48}, "");
    popup.newHero = &EvolveUI::Build(body, {0, -92}, 400);
    popup.btnEvolve = &PopupFrame::HighlightButton(body, mid, {0, -240}, "hero.evolve", PopupFrame::kPurple);
}

void PopupEvolve::SetData(ItemID _heroID, const UpgradeRequire& _require) {
    // Kept even when the lookups below fail, since OnShow and OnEvolve find the hero by this id.
    heroID = _heroID;
    require = _require;
    const UserHero* hero = User::Instance().GetHero(heroID);
    const CharacterData* config = CharacterDataManager::Instance().Get(heroID);
    if (!hero || !config) return;
    const auto theme = Korvel::Core::SceneState::theme;
    if (GameObject* anchor = oldHeroTf.get())
        oldPictures_.Show(heroID, AnimID::UI, *anchor, HeroPictures::Variant::First,
                          config->uiSpineData.PlayerSkin(hero->UpStarCount(), theme));
    // One evolution more than the left card, in the same theme, so the two cards differ only by
    // the step on offer.
    if (GameObject* anchor = newHeroTf.get())
        newPictures_.Show(heroID, AnimID::UI, *anchor, HeroPictures::Variant::First,
                          config->uiSpineData.PlayerSkin(hero->UpStarCount() + 1, theme));
    if (engine::Image* rank = oldIconRank.get()) rank->picture = RankSprite(hero->Star());
    if (engine::Image* rank = newIconRank.get()) rank->picture = RankSprite(hero->Star() + 1);
    if (EvolveUI* block = newHero.get()) block->SetData(*hero, true);
}

// The highlight is worked out from heroID, so SetData has to run first for it to be right.
void PopupEvolve::OnShow() {
    Popup::OnShow();
    if (AnimButton* button = btnEvolve.get()) {
        // Evolve switches the button off, so a popup shown again has to switch it back on.
        button->interactable = true;
        const UserHero* hero = User::Instance().GetHero(heroID);
        button->SetHighlight(hero && hero->CanEvolve());
        button->onClick.Clear();
        engine::Ref<PopupEvolve> self(this);
        button->onClick.Add([self] {
            if (PopupEvolve* screen = self.get()) screen->OnEvolve();
        });
    }
}

void PopupEvolve::OnEvolve() {
    SoundManager::Play("BtnClick");
    const UserHero* hero = User::Instance().GetHero(heroID);
    if (!hero || isClosing) return;
    // Only a hero at its cap with a cap still to raise evolves; one fully upgraded has no step left.
    if (hero->UpgradeType() == ::UpgradeType::Evolve) return Evolve();
    // Below the cap the notice names the cap itself: level 7 of 10 asks for level 10. A hero at
    // its cap that cannot evolve passes both tests and nothing happens.
    if (hero->Level() < hero->CurMaxLevel())
        PopupDoor::NoticeOf("notice.attention", "hero.need_level", {std::to_string(hero->CurMaxLevel())});
}

void PopupEvolve::Evolve() {
    // Switched off before the record changes, so a second press while the result screen opens
    // cannot evolve the hero twice.
    if (AnimButton* button = btnEvolve.get()) button->interactable = false;
    // Comes before the result screen opens, because that screen takes the new record and steps one
    // evolution back to find the old look.
    User::Instance().UpStarHero(heroID);
    engine::Ref<PopupEvolve> self(this);
    const ItemID id = heroID;
    Korvel::Core::PopupManager::Instance()->OpenPopup<PopupEvovleDone>(
        PopupID::PopupEvovleDone, [self, id](PopupEvovleDone& done) {
            done.SetData(id, PopupEvovleDone::kEvolved);
            done.onCloseDone.Add([self] {
                // The Ref and shown() are checked when the result closes, as this screen may be
                // gone or hidden by then.
                if (PopupEvolve* screen = self.get(); screen && screen->shown()) screen->Close();
            });
        });
}
