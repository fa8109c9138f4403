/*
 * Presents the outcome of an unlock or evolution that is already in the player's record. SetData
 * fills the panel from that record but draws the hero one evolution back; OnShow plays the sound
 * and starts a short wait, after which ShowNewRank sets off the burst and draws the present look.
 * Both looks go through ShowPicture, which finds the hero by the heroID that SetData stored, so
 * the caller must change the record before calling SetData.
 */
#include "ui/PopupEvovleDone.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "ui/PopupFrame.h"
#include "ui/UiBurst.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPanel{480, 660};
}  // namespace

void PopupEvovleDone::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupEvovleDone>();
    popup.popupID = PopupID::PopupEvovleDone;
    // The last argument leaves out the corner close button, so btnClose is filled below with the
    // wide button instead.
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, kPanel, "hero.done_title", false);
    GameObject& body = *frame.body;
    const Vec2 mid{0.5f, 0.5f};
    popup.heroTf = &HeroStats::Card(body, {0, 150}, {200, 236});
    popup.particles = &engine::UiFactory::CreateElement("particles", body, mid, {0, 150}, {10, 10});
    popup.iconRank = &PopupFrame::Picture(body, mid, {-176, 20}, {52, 52}, "");
    popup.txtLevel = &PopupFrame::Label(body, mid, {30, 20}, {320, 36}, "", 26);
    popup.stats = HeroStats::Build(body, {0, -40}, 240, false);
    engine::Text& description = PopupFrame::Label(body, mid, {0, -150}, {420, 40}, "", 28);
    popup.txtDescription = &description;
    engine::Button& cool = PopupFrame::WideButton(body, mid, {0, -240}, "hero.cool");
    popup.btnClose = &cool;
    engine::Ref<PopupEvovleDone> self(&popup);
    cool.onClick.Add([self] {
        // The isClosing test keeps a second press during the closing animation from starting
        // another close.
        if (PopupEvovleDone* done = self.get(); done && !done->isClosing) done->Close();
    });
}

void PopupEvovleDone::SetData(ItemID _heroID, const char* descriptionKey) {
    heroID = _heroID;
    const UserHero* hero = User::Instance().GetHero(heroID);
    const CharacterDataManager& units = CharacterDataManager::Instance();
    const std::optional<CharacterData> data =
        hero ? units.GetHeroClone(heroID, hero->Star(), hero->Level(), hero->CurMaxLevel()) : std::nullopt;
    if (!hero || !data) return;
    // With two evolutions recorded, look 1 is drawn here and look 2 in ShowNewRank. At zero
    // evolutions the result is held at 0 instead of -1, so both calls draw the same look.
    ShowPicture(std::max(hero->UpStarCount() - 1, 0));  // the look before the step
    if (engine::Text* level = txtLevel.get())
        level->SetKey("hero.level", {std::to_string(hero->Level()), std::to_string(hero->CurMaxLevel())});
    if (engine::Image* rank = iconRank.get())
        rank->picture = std::string(
            SpriteManager::Instance().GetSprite(ItemID::Star, std::clamp(hero->Star(), 0, 4)).value_or(""));
    // No next-level figures are passed: this screen shows what the hero has now.
    stats.Show(*data, nullptr);
    if (engine::Text* description = txtDescription.get()) {
        const std::string nameKey = CharacterData::NameKey(heroID);
        // The name comes from the string table when it has an entry for the hero, otherwise from
        // the character data, so the description has a name either way.
        description->SetKey(descriptionKey, {engine::Strings::Has(nameKey) ? engine::Strings::Get(nameKey)
                                                                           : data->characterName});
    }
}

void PopupEvovleDone::OnShow() {
    Popup::OnShow();
    SoundManager::Play("PopupEvovleDone");
    StartCoroutine(NewRankLater());
}

engine::Routine PopupEvovleDone::NewRankLater() {
    // The panel's opening takes 0.38 s and this wait 0.45 s, so the look changes about 0.07 s
    // after the panel has come to rest.
    co_await engine::Wait::RealSeconds(kNewRankSeconds);
    ShowNewRank();
}

void PopupEvovleDone::ShowNewRank() {
    if (GameObject* anchor = particles.get()) UiBurst::Spawn(*anchor, ItemID::fireworks_fx1);
    // The record is read again after the wait instead of being carried over from SetData. The
    // burst above plays even if the hero is not found.
    if (const UserHero* hero = User::Instance().GetHero(heroID)) ShowPicture(hero->UpStarCount());
}

// Takes a number of evolutions, not a star: PlayerSkin turns it into a skin for the current theme.
// Without the hero's data or the card, the picture already shown stays.
void PopupEvovleDone::ShowPicture(std::int32_t evolutions) {
    const CharacterData* config = CharacterDataManager::Instance().Get(heroID);
    GameObject* anchor = heroTf.get();
    if (!config || !anchor) return;
    pictures_.Show(heroID, AnimID::UI, *anchor, HeroPictures::Variant::First,
                   config->uiSpineData.PlayerSkin(evolutions, Korvel::Core::SceneState::theme));
}
